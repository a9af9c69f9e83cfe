/*
 * Turns key presses and mouse tracking into a single Clicked call, which subclasses override, and
 * sends messages through Invoke. MouseDown starts tracking, MouseMoved follows whether the pointer
 * is inside, and MouseUp ends tracking and decides whether the press counts. The label, value,
 * enabled and focus setters return early when nothing changes, so repeated calls cause no redraw.
 */
#include <interface/Control.h>

#include <app/Message.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>
#include <support/OS.h>

namespace {

const bool sRegistered = kit::register_archivable("BControl", &BControl::Instantiate) == B_OK;

} // namespace

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fLabel(label != nullptr ? label : "")
{
    SetMessage(message);
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BControl::BControl(BMessage* archive) : BView(archive)
{
    const char* label = nullptr;
    if (archive->FindString("_label", &label) == B_OK)
        fLabel = label;
    int32 value = 0;
    if (archive->FindInt32("_val", &value) == B_OK)
        fValue = value;
    bool disabled = false;
    if (archive->FindBool("_disable", &disabled) == B_OK)
        fEnabled = !disabled;
    BMessage message;
    // The control gets a heap copy, because the local message ends with this constructor.
    if (archive->FindMessage("_msg", &message) == B_OK)
        SetMessage(new BMessage(message));
}

BControl::~BControl() = default;

status_t BControl::Archive(BMessage* into, bool deep) const
{
    status_t status = BView::Archive(into, deep);
    if (status == B_OK)
        status = into->AddString("_label", fLabel.c_str());
    if (status == B_OK)
        status = into->AddInt32("_val", fValue);
    // Written only when disabled; the archive constructor takes a missing field as enabled.
    if (status == B_OK && !fEnabled)
        status = into->AddBool("_disable", true);
    if (status == B_OK && Message() != nullptr)
        status = into->AddMessage("_msg", Message());
    return status;
}

BArchivable* BControl::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BControl>(from, "BControl");
}

void BControl::SetLabel(const char* label)
{
    std::string text = label != nullptr ? label : "";
    if (text == fLabel)
        return;
    fLabel = text;
    Invalidate();
}

void BControl::SetValue(int32 value)
{
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    // A disabled control gives up the focus, as it no longer acts on Space or Enter.
    if (!fEnabled && IsFocus())
        MakeFocus(false);
    Invalidate();
}

status_t BControl::Invoke(BMessage* message)
{
    BMessage* source = message != nullptr ? message : Message();
    if (source == nullptr)
        return B_BAD_VALUE;
    // Working on a copy leaves the stored message as it was; otherwise a second press would add
    // another "when", "source" and "be:value" to it.
    BMessage copy(*source);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    copy.AddInt32("be:value", fValue);
    return Deliver(copy);
}

void BControl::AttachedToWindow()
{
    // A target set before attaching is kept.
    if (!HasTarget())
        SetTarget(Window());
    BView::AttachedToWindow();
}

void BControl::MakeFocus(bool focus)
{
    if (focus == IsFocus())
        return;
    BView::MakeFocus(focus);
    Invalidate();
}

void BControl::KeyDown(const char* bytes, int32 numBytes)
{
    // Other keys, and keys on a disabled control, go on to the base class.
    if (fEnabled && numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
        Clicked();
        return;
    }
    BView::KeyDown(bytes, numBytes);
}

void BControl::MouseDown(BPoint where)
{
    if (!fEnabled)
        return;
    if (Flags() & B_NAVIGABLE)
        MakeFocus(true);
    fTracking = true;
    fInside = Bounds().Contains(where);
    // Asks for pointer events outside the bounds too, so that a release out there still ends the
    // tracking.
    SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
    Invalidate();
}

void BControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fTracking)
        return;
    bool inside = Bounds().Contains(where);
    // Redraws only when the pointer crosses the edge, not on each move.
    if (inside != fInside) {
        fInside = inside;
        Invalidate();
    }
}

void BControl::MouseUp(BPoint where)
{
    if (!fTracking)
        return;
    // Cleared before Clicked, so that whatever Clicked draws no longer counts the mouse as held.
    fTracking = false;
    bool inside = Bounds().Contains(where);
    Invalidate();
    // The enabled state is tested again because the control may have been disabled since the press
    // began.
    if (inside && fEnabled)
        Clicked();
}

void BControl::WindowActivated(bool)
{
    // The focus mark can depend on whether the window is active, as it does in BButton.
    if (IsFocus())
        Invalidate();
}

void BControl::Clicked()
{
    Invoke();
}
