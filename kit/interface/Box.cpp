/*
 * Draws a border with an optional label set into its top edge, and carries both through archiving.
 * The setters store the new value and invalidate, and Draw works everything out again from the
 * bounds, the label and the current font. Archive and the archive constructor mirror each other,
 * with missing fields falling back to a fancy border and no label.
 */
#include <interface/Box.h>

#include <cmath>
#include <app/Message.h>
#include <interface/StylePainter.h>
#include <interface/ViewArchive.h>

namespace {

const bool sRegistered = kit::register_archivable("BBox", &BBox::Instantiate) == B_OK;

} // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags | B_WILL_DRAW), fBorder(border)
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BBox::BBox(BMessage* archive) : BView(archive), fBorder(B_FANCY_BORDER)
{
    int32 style = B_FANCY_BORDER;
    // A number outside the border_style range is dropped, and the fancy border stays.
    if (archive->FindInt32("_style", &style) == B_OK && style >= B_PLAIN_BORDER
        && style <= B_NO_BORDER)
        fBorder = border_style(style);
    const char* label = nullptr;
    if (archive->FindString("_label", &label) == B_OK)
        fLabel = label;
}

BBox::~BBox() = default;

status_t BBox::Archive(BMessage* into, bool deep) const
{
    status_t status = BView::Archive(into, deep);
    if (status == B_OK)
        status = into->AddInt32("_style", fBorder);
    if (status == B_OK && !fLabel.empty())
        status = into->AddString("_label", fLabel.c_str());
    return status;
}

BArchivable* BBox::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BBox>(from, "BBox");
}

void BBox::SetBorder(border_style border)
{
    if (border == fBorder)
        return;
    fBorder = border;
    Invalidate();
}

void BBox::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    Invalidate();
}

void BBox::Draw(BRect)
{
    BRect frame = Bounds();
    if (fLabel.empty()) {
        kit::StylePainter::Border(*this, frame, fBorder);
        return;
    }
    // The top edge runs through the middle of the label, which covers it.
    float lineHeight = kit::StylePainter::LineHeight(*this);
    // A line height of 15 moves the top edge down by floor(7.5) = 7.
    frame.top += std::floor(lineHeight / 2);
    kit::StylePainter::Border(*this, frame, fBorder);
    // Text 41.3 wide puts the right edge at 10 + 42 + 4 = 56; the extra 4 becomes the 2 pixel
    // inset at either side.
    BRect text(10, 0, 10 + std::ceil(StringWidth(fLabel.c_str())) + 4, lineHeight - 1);
    PushState();
    // Filling in the view colour wipes the border behind the label; the pushed state keeps this
    // high colour from reaching the label's own drawing.
    SetHighColor(ViewColor());
    FillRect(text);
    PopState();
    kit::StylePainter::Label(*this, text.InsetByCopy(2, 0), fLabel.c_str(), B_ALIGN_LEFT, true);
}

void BBox::FrameResized(float, float)
{
    Invalidate();
}
