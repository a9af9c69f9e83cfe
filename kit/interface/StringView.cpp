/*
 * Shows one line of text and carries the text and its alignment through an archive and back. The
 * setters redraw only on a real change, and drawing is left to StylePainter, which gets the whole
 * bounds whatever part needs updating.
 */
#include <interface/StringView.h>

#include <cmath>
#include <app/Message.h>
#include <interface/StylePainter.h>
#include <interface/ViewArchive.h>

namespace {

const bool sRegistered
    = kit::register_archivable("BStringView", &BStringView::Instantiate) == B_OK;

} // namespace

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
    uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != nullptr ? text : "")
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BStringView::BStringView(BMessage* archive) : BView(archive)
{
    const char* text = nullptr;
    if (archive->FindString("_text", &text) == B_OK)
        fText = text;
    int32 align = B_ALIGN_LEFT;
    // The number is checked before the cast, so an archive with a missing or out-of-range
    // alignment leaves the text aligned left.
    if (archive->FindInt32("_align", &align) == B_OK && align >= B_ALIGN_LEFT
        && align <= B_ALIGN_CENTER)
        fAlign = alignment(align);
}

BStringView::~BStringView() = default;

status_t BStringView::Archive(BMessage* into, bool deep) const
{
    // Each step runs only if the one before succeeded, and the first failure is what the caller
    // gets.
    status_t status = BView::Archive(into, deep);
    if (status == B_OK)
        status = into->AddString("_text", fText.c_str());
    if (status == B_OK)
        status = into->AddInt32("_align", fAlign);
    return status;
}

BArchivable* BStringView::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BStringView>(from, "BStringView");
}

void BStringView::SetText(const char* text)
{
    // Null counts as empty text. The copy is made before fText changes, so a pointer obtained from
    // Text() can be passed in.
    std::string now = text != nullptr ? text : "";
    if (now == fText)
        return;
    fText = now;
    Invalidate();
}

void BStringView::SetAlignment(alignment flag)
{
    if (flag == fAlign)
        return;
    fAlign = flag;
    Invalidate();
}

void BStringView::Draw(BRect)
{
    kit::StylePainter::Text(*this, Bounds(), fText.c_str(), fAlign, HighColor());
}

void BStringView::GetPreferredSize(float* width, float* height)
{
    // Rounded up so that the last glyph fits: a width of 41.2 becomes 42. Either pointer may be
    // null when the caller wants just one measure.
    if (width != nullptr)
        *width = std::ceil(StringWidth(fText.c_str()));
    if (height != nullptr)
        *height = kit::StylePainter::LineHeight(*this);
}
