/*
 * Draws a tool-bar button from one picture per state and turns mouse events into value changes and
 * messages. The mouse hooks only set the pressed and under-pointer flags and ask for a redraw;
 * DrawnState combines them with the value and the enabled flags into an image slot, which Draw
 * paints. Slots left empty are filled from the normal image when the button joins a window. Radio
 * groups are not stored: they are worked out from the bar's current order each time, so a button
 * needs its tool bar set before it can have brothers.
 */
#include "framework/ui/ToolButton.h"

#include <interface/Bitmap.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>

#include "framework/ui/SeparatorButton.h"
#include "framework/ui/ToolBar.h"

namespace {

constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kGray = {128, 128, 128, 255};
constexpr rgb_color kLightGray = {192, 192, 192, 255};
constexpr rgb_color kNearWhite = {240, 240, 240, 255};
constexpr float kImageInset = 3;

void paint_pixels(BBitmap* bitmap, const rgb_color& color, bool (*paint)(uint8 alpha))
{
    // The loop relies on four bytes a pixel in the order blue, green, red, alpha; a bitmap in
    // another colour space stays an unpainted copy.
    if (bitmap->ColorSpace() != B_RGBA32)
        return;
    auto* bits = static_cast<uint8*>(bitmap->Bits());
    for (int32 row = 0; row < bitmap->Rows(); row++) {
        // Rows are stepped by BytesPerRow, since a row may be padded beyond its last pixel.
        uint8* pixel = bits + row * bitmap->BytesPerRow();
        for (int32 column = 0; column < bitmap->Columns(); column++, pixel += 4) {
            if (!paint(pixel[3]))
                continue;
            pixel[0] = color.blue;
            pixel[1] = color.green;
            pixel[2] = color.red;
            pixel[3] = color.alpha;
        }
    }
}

// Copies the bitmap, painting color into every pixel for which paint(alpha)
// holds, in its high-density version too.
void painted_copy(const BBitmap* source, BBitmap** copy, const rgb_color& color,
    bool (*paint)(uint8 alpha))
{
    if (source == nullptr || copy == nullptr)
        return;
    *copy = new BBitmap(source);
    paint_pixels(*copy, color, paint);
    if (BBitmap* dense = (*copy)->HighDensityVersion())
        paint_pixels(dense, color, paint);
}

} // namespace

TToolButton::TToolButton(BRect frame, const char* name, BBitmap* normal, BBitmap* on,
    BMessage* message, uint32 behavior)
    : BControl(frame, name, "", message, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fBehavior(behavior)
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    fImages[kNormal].reset(normal);
    fImages[kOn].reset(on);
    // Has to follow the storing of the normal image, whose size replaces that of the given frame.
    AdjustSize();
}

// Defined here, where BBitmap is a complete type, because the header only declares it and the
// image pointers must delete it.
TToolButton::~TToolButton() = default;

void TToolButton::SetBehavior(uint32 behavior)
{
    fBehavior = behavior;
    if (behavior == kPush)
        SetValue(0);
}

void TToolButton::SetRadioMode(bool on)
{
    if (on == fRadioMode || (on && fBehavior == kPush))
        return;
    // Set before the brothers are called: each of them calls back here, and the test above then
    // ends the recursion.
    fRadioMode = on;
    if (on)
        SetValue(0);
    std::vector<TToolButton*> brothers;
    GetBrothers(&brothers);
    for (TToolButton* brother : brothers)
        brother->SetRadioMode(on);
}

void TToolButton::SetValue(int32 value)
{
    // Besides saving a redraw, this stops brothers that are already off.
    if (value == Value())
        return;
    BControl::SetValue(value != 0 ? 1 : 0);
    // Only switching on reaches the brothers. They are set to 0, which skips this branch, so the
    // calls do not bounce back.
    if (Value() == 1 && fRadioMode) {
        std::vector<TToolButton*> brothers;
        GetBrothers(&brothers);
        for (TToolButton* brother : brothers)
            brother->SetValue(0);
    }
    Invalidate();
}

void TToolButton::AdjustSize()
{
    if (fImages[kNormal] == nullptr)
        return;
    BRect image = fImages[kNormal]->Bounds();
    // Bounds are inclusive: an image 16 pixels wide has right = 15, so the button gets 15 + 6 =
    // 21, which is 22 pixels, or 3 + 16 + 3.
    ResizeTo(image.right + 2 * kImageInset, image.bottom + 2 * kImageInset);
}

int32 TToolButton::SetImage(int32 index, BBitmap* image)
{
    if (index < 0 || index >= kStateCount)
        return -1;
    // Frees the image held before. The pictures derived from an old normal image are not remade;
    // ClearImages followed by SetDefaultImages does that.
    fImages[index].reset(image);
    if (index == kNormal)
        AdjustSize();
    Invalidate();
    return 0;
}

const BBitmap* TToolButton::Image(int32 index) const
{
    return index < 0 || index >= kStateCount ? nullptr : fImages[index].get();
}

void TToolButton::SetDefaultImages()
{
    const BBitmap* normal = fImages[kNormal].get();
    BBitmap* made = nullptr;
    auto fill = [&](int32 slot, auto convert, const BBitmap* from, const rgb_color& color) {
        // A filled slot is left alone, so images supplied by the caller survive, and repeated
        // calls cost nothing.
        if (fImages[slot] != nullptr || from == nullptr)
            return;
        made = nullptr;
        convert(from, &made, color);
        fImages[slot].reset(made);
    };
    fill(kDisabled, ConvertFilledCopy, normal, kGray);
    fill(kUnderPointer, ConvertTransparentCopy, normal, kNearWhite);
    fill(kOn, ConvertTransparentCopy, normal, kLightGray);
    // Must come after the disabled slot is filled, since it is made from that picture and not from
    // the normal one.
    fill(kDisabledOn, ConvertTransparentCopy, fImages[kDisabled].get(), kLightGray);
}

void TToolButton::ClearImages()
{
    // Starts after the normal image, the source the others are made from. Pictures set by the
    // caller in the other slots go too.
    for (int32 slot = kOn; slot < kStateCount; slot++)
        fImages[slot].reset();
}

void TToolButton::ConvertTransparentCopy(const BBitmap* source, BBitmap** copy,
    const rgb_color& color)
{
    // Only fully transparent pixels take the colour, so the background becomes solid while the
    // drawing and its half-transparent edges stay.
    painted_copy(source, copy, color, [](uint8 alpha) { return alpha == 0; });
}

void TToolButton::ConvertFilledCopy(const BBitmap* source, BBitmap** copy, const rgb_color& color)
{
    // Every pixel that shows at all takes the colour and its alpha, which leaves a one-colour
    // silhouette on a transparent background.
    painted_copy(source, copy, color, [](uint8 alpha) { return alpha != 0; });
}

void TToolButton::GetBrothers(std::vector<TToolButton*>* out) const
{
    if (fToolBar == nullptr || out == nullptr)
        return;
    int32 self = fToolBar->IndexOf(this);
    if (self < 0)
        return;
    auto isSeparator = [](TToolButton* b) { return dynamic_cast<TSeparatorButton*>(b) != nullptr; };
    // Walks outwards from the button to the nearest separator on each side. In a bar of A, B,
    // separator, C, D, the brothers of C are just D. Results are appended; out is not cleared
    // first.
    for (int32 i = self - 1; i >= 0 && !isSeparator(fToolBar->ItemAt(i)); i--)
        out->push_back(fToolBar->ItemAt(i));
    for (int32 i = self + 1; i < fToolBar->CountItems() && !isSeparator(fToolBar->ItemAt(i)); i++)
        out->push_back(fToolBar->ItemAt(i));
}

void TToolButton::AttachedToWindow()
{
    BControl::AttachedToWindow();
    // Done here and not in the constructor, because the tool tip joins the view's window and there
    // is none before.
    fToolTip.SetTarget(this);
    SetDefaultImages();
}

int32 TToolButton::DrawnState() const
{
    bool disabled = !IsEnabled() || (fToolBar != nullptr && !fToolBar->IsEnabled());
    int32 state = disabled ? kDisabled : fUnderPointer ? kUnderPointer : kNormal;
    // A held button looks on only while the pointer is over it, which shows that a release outside
    // will do nothing.
    bool on = Value() != 0 || (fPressed && fUnderPointer);
    if (on)
        state++;
    // Each "on" slot follows its plain one: kNormal 0 gives kOn 1, kDisabled 2 gives kDisabledOn
    // 3. kUnderPointer 4 has no such partner, so 5, equal to kStateCount, falls back to kOn.
    return state == kStateCount ? kOn : state;
}

void TToolButton::DrawFrame(bool sunken)
{
    BRect b = Bounds();
    SetHighColor(sunken ? kGray : kWhite);
    StrokeLine(BPoint(b.left, b.bottom), BPoint(b.left, b.top));
    // With one point, StrokeLine goes on from where the last line ended.
    StrokeLine(BPoint(b.right, b.top));
    SetHighColor(sunken ? kWhite : kGray);
    StrokeLine(BPoint(b.right, b.bottom));
    StrokeLine(BPoint(b.left, b.bottom));
}

void TToolButton::Draw(BRect)
{
    int32 state = DrawnState();
    bool sunken = state == kOn || state == kDisabledOn;
    bool framed = state != kNormal && state != kDisabled;
    // Without a flat bar, the frame is drawn in every state.
    if (fToolBar == nullptr || !fToolBar->IsFlat())
        framed = true;
    rgb_color background = sunken ? kLightGray
        : state == kUnderPointer  ? kNearWhite
                                  : ui_color(B_PANEL_BACKGROUND_COLOR);
    SetHighColor(background);
    FillRect(Bounds());
    if (framed)
        DrawFrame(sunken);
    if (const BBitmap* image = fImages[state].get()) {
        // One pixel further right and down, so the picture seems to sink with the button.
        float inset = sunken ? kImageInset + 1 : kImageInset;
        // Alpha drawing lets the background filled above show through the transparent pixels; the
        // copy mode is restored afterwards for later drawing.
        SetDrawingMode(B_OP_ALPHA);
        SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
        DrawBitmap(image, BPoint(inset, inset));
        SetDrawingMode(B_OP_COPY);
    }
}

void TToolButton::MouseDown(BPoint)
{
    if (IsHidden())
        return;
    // Keeps pointer events coming until the button is released, even outside the view; otherwise
    // MouseUp could be missed and fPressed stay set.
    SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
    fPressed = true;
    Invalidate();
}

void TToolButton::MouseUp(BPoint where)
{
    if (IsHidden() || !fPressed)
        return;
    fPressed = false;
    if (!Bounds().Contains(where)) {
        Invalidate();
        return;
    }
    if (fBehavior == kPush) {
        fToolTip.Hide();
        Invalidate();
        Invoke();
        return;
    }
    // A radio button that is on cannot be switched off by clicking it, only by choosing a brother.
    if (fRadioMode && Value() == 1) {
        Invalidate();
        return;
    }
    fToolTip.Hide();
    // The value changes before the message is sent, so the brothers are already off when the
    // invocation goes out.
    SetValue(Value() == 0 ? 1 : 0);
    Invoke();
}

void TToolButton::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    if (IsHidden())
        return;
    bool inside = Bounds().Contains(where) && transit != B_EXITED_VIEW;
    // Only entering is ignored in an inactive window; leaving still clears the highlight.
    if (inside && Window() != nullptr && !Window()->IsActive())
        return;
    SetUnderPointer(inside);
}

void TToolButton::WindowActivated(bool active)
{
    if (!active) {
        SetUnderPointer(false);
        return;
    }
    BPoint where;
    uint32 buttons = 0;
    // A pointer at rest sends no move when the window is activated, so its position is asked for;
    // false reads the current state without searching the message queue.
    GetMouse(&where, &buttons, false);
    SetUnderPointer(Bounds().Contains(where));
}

void TToolButton::SetUnderPointer(bool under)
{
    if (under == fUnderPointer)
        return;
    fUnderPointer = under;
    Invalidate();
}
