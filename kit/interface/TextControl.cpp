/*
 * Joins a label, which the control paints itself, to a child kit::TextEntry that holds the text
 * and does the editing. Calls about text, focus and enabling are passed down to fEntry. In return
 * the entry calls Invoke on Enter and TextChanged after an edit. fDivider is the field's left
 * edge, and LayOutEntry must run whenever it or the control's size changes.
 */
#include <interface/TextControl.h>

#include <cmath>
#include <app/Message.h>
#include <interface/StylePainter.h>
#include <interface/TextEntry.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>
#include <support/OS.h>

namespace {

const bool sRegistered
    = kit::register_archivable("BTextControl", &BTextControl::Instantiate) == B_OK;

} // namespace

// B_NAVIGABLE is taken off the control because the field carries it; otherwise keyboard navigation
// could stop at both.
BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
    BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags & ~B_NAVIGABLE)
{
    // A label 40.3 wide puts the divider at 41 + 4 = 45. Without a label it is 0 and the field
    // takes the full width.
    fDivider = label != nullptr && label[0] != '\0' ? std::ceil(StringWidth(label)) + 4 : 0;
    fEntry = new kit::TextEntry(BRect(0, 0, 1, 1), "_input_", text, B_FOLLOW_ALL);
    AddChild(fEntry);
    LayOutEntry();
}

BTextControl::BTextControl(BMessage* archive) : BControl(archive)
{
    // The field comes back as the first child, so nothing may be archived ahead of it. A missing
    // or different child marks the archive damaged.
    fEntry = dynamic_cast<kit::TextEntry*>(ChildAt(0));
    if (fEntry == nullptr)
        MarkArchiveDamaged();
    float divider = 0;
    // A divider that is not finite, negative or too large is ignored and the default of 0 stays.
    if (archive->FindFloat("_divider", &divider) == B_OK && std::isfinite(divider)
        && divider >= 0 && divider <= kit::kMaxArchivedCoordinate)
        fDivider = divider;
    BMessage modification;
    if (archive->FindMessage("_mod_msg", &modification) == B_OK)
        fModification = std::make_unique<BMessage>(modification);
    if (fEntry != nullptr)
        LayOutEntry();
}

BTextControl::~BTextControl() = default;

status_t BTextControl::Archive(BMessage* into, bool) const
{
    // The field is the first child, so a shallow archive still carries the text.
    status_t status = BControl::Archive(into, true);
    if (status == B_OK)
        status = into->AddFloat("_divider", fDivider);
    if (status == B_OK && fModification)
        status = into->AddMessage("_mod_msg", fModification.get());
    return status;
}

BArchivable* BTextControl::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BTextControl>(from, "BTextControl");
}

void BTextControl::SetText(const char* text)
{
    fEntry->SetText(text);
}

BTextView* BTextControl::TextView() const
{
    return fEntry;
}

const char* BTextControl::Text() const
{
    return fEntry->Text();
}

// The control owns the message from here on. Null ends the reports.
void BTextControl::SetModificationMessage(BMessage* message)
{
    fModification.reset(message);
}

void BTextControl::SetDivider(float position)
{
    fDivider = std::max(0.0f, position);
    LayOutEntry();
    Invalidate();
}

void BTextControl::SetAlignment(alignment forLabel, alignment)
{
    fLabelAlign = forLabel;
    Invalidate();
}

void BTextControl::SetLabel(const char* label)
{
    BControl::SetLabel(label);
    Invalidate();
}

// A disabled field also leaves keyboard navigation and gives up the focus.
void BTextControl::SetEnabled(bool enabled)
{
    BControl::SetEnabled(enabled);
    fEntry->MakeEditable(enabled);
    fEntry->SetFlags(enabled ? fEntry->Flags() | B_NAVIGABLE : fEntry->Flags() & ~B_NAVIGABLE);
    if (!enabled && fEntry->IsFocus())
        fEntry->MakeFocus(false);
    fEntry->Invalidate();
}

void BTextControl::MakeFocus(bool focus)
{
    fEntry->MakeFocus(focus);
}

void BTextControl::Draw(BRect)
{
    BRect label = Bounds();
    label.right = fDivider - 1;
    kit::StylePainter::Label(*this, label, Label(), fLabelAlign, IsEnabled());
}

void BTextControl::FrameResized(float, float)
{
    LayOutEntry();
}

void BTextControl::GetPreferredSize(float* width, float* height)
{
    if (width != nullptr)
        *width = Bounds().Width();
    if (height != nullptr)
        *height = kit::StylePainter::LineHeight(*this) + 8;
}

void BTextControl::MouseDown(BPoint)
{
    if (IsEnabled())
        MakeFocus(true);
}

// Goes past BControl's key handling straight to BView's.
void BTextControl::KeyDown(const char* bytes, int32 numBytes)
{
    BView::KeyDown(bytes, numBytes);
}

// With bounds 200 wide and a divider of 45, the field starts at 45 and is 155 wide. It keeps a
// width of at least 1 when the divider lies beyond the right edge.
void BTextControl::LayOutEntry()
{
    BRect bounds = Bounds();
    fEntry->MoveTo(fDivider, 0);
    fEntry->ResizeTo(std::max(1.0f, bounds.Width() - fDivider), bounds.Height());
    fEntry->FitTextRect();
}

void BTextControl::TextChanged()
{
    if (!fModification)
        return;
    // The stored message is a template: adding the fields to a copy keeps "when" and "source" from
    // piling up in it.
    BMessage copy(*fModification);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    Deliver(copy);
}
