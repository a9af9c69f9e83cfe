/*
 * Paints the faces of controls, menus, text fields and alert icons straight into a caller's BView,
 * and keeps no state between calls. Routines that change the view's colours, pen or font hold a
 * StateGuard, so a face can paint its parts through another (Button through FocusMark and Label)
 * and each level undoes its own changes. Faces are built up in layers: fill, then outline, then
 * marks and text, and a later layer covers an earlier one. Text is set on the baseline that
 * CentredBaseline computes. DrawChoice and ChoiceSize build on the same box constants, so a change
 * to one layout needs the matching change in the other.
 */
#include <interface/StylePainter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <interface/Control.h>
#include <interface/Window.h>

namespace kit {

namespace {

// Disabled text is a darkened panel colour, not a faded form of the text colour. MenuItem borrows
// it for its disabled rows.
rgb_color text_color(bool enabled)
{
    rgb_color text = ui_color(B_CONTROL_TEXT_COLOR);
    return enabled ? text : tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_3_TINT);
}

// Disabled frames get the weaker tint, so the outline sinks towards the panel behind it.
rgb_color frame_color(bool enabled)
{
    rgb_color base = ui_color(B_PANEL_BACKGROUND_COLOR);
    return tint_color(base, enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT);
}

// Saves and restores the view's drawing state around one face.
class StateGuard {
public:
    // The push here and the pop in the destructor stay paired even when a face returns early. The
    // view must outlive the guard.
    explicit StateGuard(BView& view) : fView(view) { fView.PushState(); }
    ~StateGuard() { fView.PopState(); }
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    BView& fView;
};

// Leaves the high colour changed, as stroke does, so callers hold a StateGuard. Filling first and
// stroking the same rectangle afterwards keeps the outline visible, because both cover the edge
// pixels.
void fill(BView& view, BRect rect, rgb_color color)
{
    view.SetHighColor(color);
    view.FillRect(rect);
}

void stroke(BView& view, BRect rect, rgb_color color)
{
    view.SetHighColor(color);
    view.StrokeRect(rect);
}

} // namespace

// The font's leading is left out, since this measures a single line. An ascent of 9.3 and a
// descent of 2.4 give 11.7, rounded up to 12.
float StylePainter::LineHeight(const BView& view)
{
    font_height height;
    view.GetFontHeight(&height);
    return std::ceil(height.ascent + height.descent);
}

// A BRect includes both its edges, so its pixel height is Height() + 1. For rows 0 to 19, an
// ascent of 9 and a descent of 3, the baseline is (20 - 12) / 2 + 9 = 13. Text taller than the
// frame gets a negative margin and sticks out equally above and below.
float StylePainter::CentredBaseline(const BView& view, BRect frame)
{
    font_height height;
    view.GetFontHeight(&height);
    float textHeight = height.ascent + height.descent;
    return std::floor(frame.top + (frame.Height() + 1 - textHeight) / 2 + height.ascent);
}

void StylePainter::Label(BView& view, BRect frame, const char* text, alignment align, bool enabled)
{
    Text(view, frame, text, align, text_color(enabled));
}

// Null or empty text draws nothing. Wider text is neither cut nor clipped here: it runs out of the
// frame on the right, on both sides or on the left, according to the alignment.
void StylePainter::Text(BView& view, BRect frame, const char* text, alignment align,
    rgb_color color)
{
    if (text == nullptr || text[0] == '\0')
        return;
    StateGuard guard(view);
    float width = view.StringWidth(text);
    float x = frame.left;
    // With a frame from 10 to 109 and text 40 wide, the centred start is 10 + (100 - 40) / 2 = 40.
    if (align == B_ALIGN_CENTER)
        x = std::floor(frame.left + (frame.Width() + 1 - width) / 2);
    else if (align == B_ALIGN_RIGHT)
        x = frame.right + 1 - width;
    // Over mode puts down just the glyphs and leaves the face already painted beneath them.
    view.SetDrawingMode(B_OP_OVER);
    view.SetHighColor(color);
    view.DrawString(text, BPoint(x, CentredBaseline(view, frame)));
}

void StylePainter::FocusMark(BView& view, BRect frame)
{
    StateGuard guard(view);
    stroke(view, frame, ui_color(B_KEYBOARD_NAVIGATION_COLOR));
}

// A default button gives its outermost pixel to the extra ring, so its face is one pixel smaller
// on each side. For a frame from 0 to 99 the face runs from 1 to 98 and the focus mark from 3 to
// 96. The pressed fill takes precedence over the disabled one.
void StylePainter::Button(BView& view, BRect frame, const char* label, const ButtonState& state)
{
    StateGuard guard(view);
    BRect face = frame;
    if (state.isDefault) {
        // The default button wears a second, darker ring.
        stroke(view, frame, frame_color(state.enabled));
        face.InsetBy(1, 1);
    }
    rgb_color base = ui_color(B_CONTROL_BACKGROUND_COLOR);
    rgb_color inside = state.pressed ? ui_color(B_CONTROL_HIGHLIGHT_COLOR)
                                     : (state.enabled ? base : ui_color(B_PANEL_BACKGROUND_COLOR));
    fill(view, face, inside);
    stroke(view, face, frame_color(state.enabled));
    if (state.focused && state.enabled)
        FocusMark(view, face.InsetByCopy(2, 2));
    Label(view, face, label, B_ALIGN_CENTER, state.enabled);
}

// Focus recolours the outline instead of adding a ring, so the box keeps its size. A disabled box
// shows no focus.
void StylePainter::CheckBox(BView& view, BRect box, bool checked, const ButtonState& state)
{
    StateGuard guard(view);
    fill(view, box, state.pressed ? ui_color(B_CONTROL_HIGHLIGHT_COLOR)
                                  : ui_color(B_CONTROL_BACKGROUND_COLOR));
    stroke(view, box, state.focused && state.enabled ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
                                                     : frame_color(state.enabled));
    if (!checked)
        return;
    view.SetHighColor(text_color(state.enabled));
    // The thicker pen is set after the outline is drawn, so it affects the tick alone, and the
    // guard puts the old pen back.
    view.SetPenSize(2);
    // The tick goes down to a low point a third of the way across, then up to the top right
    // corner. In a box from 1 to 12 the mark runs from 4 to 9 and turns at about 5.67.
    BRect mark = box.InsetByCopy(3, 3);
    view.StrokeLine(BPoint(mark.left, mark.top + mark.Height() / 2),
        BPoint(mark.left + mark.Width() / 3, mark.bottom));
    view.StrokeLine(BPoint(mark.left + mark.Width() / 3, mark.bottom),
        BPoint(mark.right, mark.top));
}

// Follows CheckBox's choice of colours with ellipses in place of rectangles. The dot is inset by
// three pixels, so it doesn't touch the outline.
void StylePainter::RadioButton(BView& view, BRect box, bool on, const ButtonState& state)
{
    StateGuard guard(view);
    view.SetHighColor(state.pressed ? ui_color(B_CONTROL_HIGHLIGHT_COLOR)
                                    : ui_color(B_CONTROL_BACKGROUND_COLOR));
    view.FillEllipse(box);
    view.SetHighColor(state.focused && state.enabled ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
                                                     : frame_color(state.enabled));
    view.StrokeEllipse(box);
    if (on) {
        view.SetHighColor(text_color(state.enabled));
        view.FillEllipse(box.InsetByCopy(3, 3));
    }
}

// Places the box one pixel in from the left and centres it in height. In bounds from 0 to 19 the
// top is (20 - 12) / 2 = 4, so the box covers rows 4 to 15 and columns 1 to 12. Focus is shown
// just while the window is active.
void StylePainter::DrawChoice(BControl& control, bool radio, bool on, bool pressed)
{
    BRect bounds = control.Bounds();
    float top = std::floor(bounds.top + (bounds.Height() + 1 - kBoxSize) / 2);
    BRect box(bounds.left + 1, top, bounds.left + kBoxSize, top + kBoxSize - 1);
    ButtonState state;
    state.enabled = control.IsEnabled();
    state.pressed = pressed;
    state.focused = control.IsFocus() && control.Window()->IsActive();
    if (radio)
        RadioButton(control, box, on, state);
    else
        CheckBox(control, box, on, state);
    BRect text = bounds;
    text.left = box.right + kBoxGap;
    Label(control, text, control.Label(), B_ALIGN_LEFT, state.enabled);
}

// Adds up the layout DrawChoice uses: one pixel, the box, the gap and the label, plus two spare. A
// label 40.2 wide gives 1 + 12 + 6 + 41 + 2 = 62. Either pointer may be null when that size isn't
// wanted.
void StylePainter::ChoiceSize(BControl& control, float* width, float* height)
{
    if (width != nullptr)
        *width = 1 + kBoxSize + kBoxGap + std::ceil(control.StringWidth(control.Label())) + 2;
    if (height != nullptr)
        *height = std::max(LineHeight(control), kBoxSize) + 2;
}

void StylePainter::Border(BView& view, BRect frame, border_style style)
{
    if (style == B_NO_BORDER)
        return;
    StateGuard guard(view);
    rgb_color base = ui_color(B_PANEL_BACKGROUND_COLOR);
    if (style == B_PLAIN_BORDER) {
        stroke(view, frame, tint_color(base, B_DARKEN_2_TINT));
        return;
    }
    // Fancy: an etched line, dark above and left of a light one.
    stroke(view, frame, tint_color(base, B_DARKEN_2_TINT));
    // Insetting takes two off each dimension, so a smaller frame would turn inside out. Such a
    // frame keeps just the dark line.
    if (frame.Width() >= 2 && frame.Height() >= 2)
        stroke(view, frame.InsetByCopy(1, 1), tint_color(base, B_LIGHTEN_2_TINT));
}

void StylePainter::TextField(BView& view, BRect frame, bool enabled, bool focused)
{
    StateGuard guard(view);
    fill(view, frame, enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
                              : ui_color(B_PANEL_BACKGROUND_COLOR));
    stroke(view, frame, focused && enabled ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
                                           : frame_color(enabled));
}

// A bar gets a single line along its bottom edge, while a menu is outlined all round in a stronger
// tint.
void StylePainter::MenuBackground(BView& view, BRect frame, bool bar)
{
    StateGuard guard(view);
    rgb_color base = ui_color(B_MENU_BACKGROUND_COLOR);
    fill(view, frame, base);
    if (bar) {
        view.SetHighColor(tint_color(base, B_DARKEN_2_TINT));
        view.StrokeLine(frame.LeftBottom(), frame.RightBottom());
    } else {
        stroke(view, frame, tint_color(base, B_DARKEN_3_TINT));
    }
}

// Paints a background just for a selected, enabled row. Other rows rely on what is already there,
// such as the fill from MenuBackground.
void StylePainter::MenuItem(BView& view, BRect frame, const MenuRow& row)
{
    StateGuard guard(view);
    bool lit = row.selected && row.enabled;
    if (lit)
        fill(view, frame, ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
    rgb_color text = row.enabled ? ui_color(lit ? B_MENU_SELECTED_ITEM_TEXT_COLOR
                                                : B_MENU_ITEM_TEXT_COLOR)
                                 : text_color(false);
    float baseline = CentredBaseline(view, frame);
    view.SetDrawingMode(B_OP_OVER);
    view.SetHighColor(text);
    float left = frame.left + kMenuItemMarginX;
    if (!row.inBar) {
        if (row.marked) {
            // The dot is built at the right size first and then moved to its row. In a frame of
            // Height() 19 it starts (19 - 5) / 2 = 7 below the top.
            BRect dot(left, 0, left + 5, 5);
            dot.OffsetTo(left, std::floor(frame.top + (frame.Height() - 5) / 2));
            view.FillEllipse(dot);
        }
        // The mark's column is skipped whether or not the row is marked, so labels line up: with a
        // frame starting at 0 they begin at 22, or at 8 in a bar.
        left += kMenuMarkWidth;
    }
    view.DrawString(row.label, BPoint(left, baseline));
    float right = frame.right - kMenuItemMarginX;
    // The arrow and the shortcut share the right edge, so a row with a sub-menu doesn't show its
    // shortcut.
    if (row.submenu) {
        float mid = std::floor(frame.top + frame.Height() / 2);
        // Four upright lines shrink from seven pixels to one, which makes a solid triangle
        // pointing right with its tip at the margin.
        for (int32 i = 0; i < 4; i++)
            view.StrokeLine(BPoint(right - 3 + i, mid - 3 + i), BPoint(right - 3 + i, mid + 3 - i));
    } else if (row.shortcut != nullptr && row.shortcut[0] != '\0') {
        view.DrawString(row.shortcut, BPoint(right - view.StringWidth(row.shortcut), baseline));
    }
}

// Stops two pixels short of both sides, which keeps it clear of a menu's outline.
void StylePainter::MenuSeparator(BView& view, BRect frame)
{
    StateGuard guard(view);
    float y = std::floor(frame.top + frame.Height() / 2);
    view.SetHighColor(tint_color(ui_color(B_MENU_BACKGROUND_COLOR), B_DARKEN_2_TINT));
    view.StrokeLine(BPoint(frame.left + 2, y), BPoint(frame.right - 2, y));
}

void StylePainter::PopUpField(BView& view, BRect frame, const char* label, bool enabled,
    bool focused)
{
    StateGuard guard(view);
    fill(view, frame, enabled ? ui_color(B_CONTROL_BACKGROUND_COLOR)
                              : ui_color(B_PANEL_BACKGROUND_COLOR));
    stroke(view, frame, focused && enabled ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
                                           : frame_color(enabled));
    BRect text = frame.InsetByCopy(4, 0);
    text.right -= 12;
    Label(view, text, label, B_ALIGN_LEFT, enabled);
    view.SetHighColor(text_color(enabled));
    float mid = std::floor(frame.top + frame.Height() / 2) - 1;
    float x = frame.right - 12;
    // Four level lines of 7, 5, 3 and 1 pixels form the downward arrow. With the frame's right
    // edge at 99 it covers columns 87 to 93.
    for (int32 i = 0; i < 4; i++)
        view.StrokeLine(BPoint(x + i, mid + i), BPoint(x + 6 - i, mid + i));
}

void StylePainter::AlertIcon(BView& view, BRect frame, alert_type type)
{
    if (type == B_EMPTY_ALERT)
        return;
    StateGuard guard(view);
    static const rgb_color kColours[] = {
        make_color(0, 0, 0), make_color(51, 102, 204), make_color(255, 204, 0),
        make_color(255, 153, 0), make_color(204, 0, 0)};
    // The table is indexed by the enum's value, so its entries must stay in alert_type's order.
    // The first belongs to B_EMPTY_ALERT, which has already returned.
    view.SetHighColor(kColours[type]);
    if (type == B_WARNING_ALERT) {
        // Fills the triangle row by row, widening from a point at the top to the full width at the
        // bottom. In a frame 32 wide and 32 high, row 16 reaches 16 * 32 / 64 = 8 to each side.
        for (float y = frame.top; y <= frame.bottom; y++) {
            float half = (y - frame.top) * frame.Width() / (2 * frame.Height());
            float mid = frame.left + frame.Width() / 2;
            view.StrokeLine(BPoint(mid - half, y), BPoint(mid + half, y));
        }
    } else if (type == B_STOP_ALERT) {
        view.FillRoundRect(frame, 6, 6);
    } else {
        view.FillEllipse(frame);
    }
    const char* glyph = type == B_WARNING_ALERT || type == B_STOP_ALERT ? "!" : "i";
    view.SetHighColor(255, 255, 255);
    view.SetDrawingMode(B_OP_OVER);
    // The font must be set before the glyph is measured, because StringWidth and CentredBaseline
    // both read the view's current font. The guard restores the old one.
    BFont font(be_bold_font);
    font.SetSize(frame.Height() * 0.6f);
    view.SetFont(&font);
    float x = std::floor(frame.left + (frame.Width() + 1 - view.StringWidth(glyph)) / 2);
    view.DrawString(glyph, BPoint(x, CentredBaseline(view, frame)));
}

} // namespace kit
