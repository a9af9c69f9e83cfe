/*
 * Adds a push button's face, default ring and momentary click to the shared control behaviour.
 * Which button is the default is stored in the window alone, so IsDefault asks the window, and a
 * button must withdraw itself there before it leaves or dies.
 */
#include <interface/Button.h>

#include <algorithm>
#include <cmath>
#include <interface/StylePainter.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>

namespace {

const bool sRegistered = kit::register_archivable("BButton", &BButton::Instantiate) == B_OK;

} // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BButton::BButton(BMessage* archive) : BControl(archive) {}

BButton::~BButton()
{
    // Otherwise the window would keep a pointer to a destroyed button. IsDefault is true only when
    // there is a window, so Window() is not null here.
    if (IsDefault())
        Window()->SetDefaultButton(nullptr);
}

BArchivable* BButton::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BButton>(from, "BButton");
}

void BButton::MakeDefault(bool isDefault)
{
    BWindow* window = Window();
    if (window == nullptr || isDefault == IsDefault())
        return;
    // Read before the window's default changes, since the old button must be redrawn without its
    // ring.
    BButton* old = window->DefaultButton();
    window->SetDefaultButton(isDefault ? this : nullptr);
    if (isDefault && old != nullptr)
        old->Invalidate();
    Invalidate();
}

bool BButton::IsDefault() const
{
    return Window() != nullptr && Window()->DefaultButton() == this;
}

void BButton::Draw(BRect)
{
    kit::StylePainter::ButtonState state;
    state.enabled = IsEnabled();
    // The value shows a click in progress, from key or mouse; the tracking state shows a mouse
    // button still held.
    state.pressed = Value() == B_CONTROL_ON || IsPressedInside();
    state.focused = IsFocus() && Window()->IsActive();
    state.isDefault = IsDefault();
    kit::StylePainter::Button(*this, Bounds(), Label(), state);
}

void BButton::GetPreferredSize(float* width, float* height)
{
    float w = std::max(75.0f, std::ceil(StringWidth(Label())) + 2 * kit::StylePainter::kButtonMarginX);
    float h = kit::StylePainter::LineHeight(*this) + 10;
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

void BButton::DetachedFromWindow()
{
    // Done ahead of the base class call, while Window() is still needed to reach the default.
    if (IsDefault())
        Window()->SetDefaultButton(nullptr);
    BControl::DetachedFromWindow();
}

void BButton::Clicked()
{
    // The pressed face shows before the message goes.
    SetValue(B_CONTROL_ON);
    if (Window() != nullptr)
        Window()->UpdateIfNeeded();
    // Back to off before Invoke, so the message carries 0 in "be:value", not the 1 that was drawn.
    SetValue(B_CONTROL_OFF);
    Invoke();
}
