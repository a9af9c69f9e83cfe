#pragma once

#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>

class BControl;
class BView;

namespace kit {

// Every face of every control and menu, drawn in one flat look built from
// ui_color, so that buttons, boxes, fields and menus match each other in the
// headless display and on X11 alike. Each call draws into the view it is given,
// inside the rectangle (view coordinates), and leaves the view's colours as it
// found them.
class StylePainter {
public:
    struct ButtonState {
        bool enabled = true;
        bool pressed = false;
        bool focused = false;
        bool isDefault = false;
    };

    static void Button(BView& view, BRect frame, const char* label, const ButtonState& state);
    static void CheckBox(BView& view, BRect box, bool checked, const ButtonState& state);
    static void RadioButton(BView& view, BRect box, bool on, const ButtonState& state);
    // A check box or radio button whole: its box at the left, centred, and
    // its label after it; and the size that takes.
    static void DrawChoice(BControl& control, bool radio, bool on, bool pressed);
    static void ChoiceSize(BControl& control, float* width, float* height);
    // One line of text in the rectangle, vertically centred.
    static void Label(BView& view, BRect frame, const char* text, alignment align, bool enabled);
    static void Text(BView& view, BRect frame, const char* text, alignment align, rgb_color color);
    static void FocusMark(BView& view, BRect frame);
    static void Border(BView& view, BRect frame, border_style style);
    static void TextField(BView& view, BRect frame, bool enabled, bool focused);
    static void MenuBackground(BView& view, BRect frame, bool bar);
    // A menu item's row: mark, label, the shortcut text at the right, and an
    // arrow for a sub-menu.
    struct MenuRow {
        const char* label = "";
        const char* shortcut = "";
        bool selected = false;
        bool enabled = true;
        bool marked = false;
        bool submenu = false;
        bool inBar = false;
    };
    static void MenuItem(BView& view, BRect frame, const MenuRow& row);
    static void MenuSeparator(BView& view, BRect frame);
    // A pop-up field: a raised face with a downward arrow at its right.
    static void PopUpField(BView& view, BRect frame, const char* label, bool enabled,
        bool focused);
    static void AlertIcon(BView& view, BRect frame, alert_type type);

    // The height of one line of text in the view's font, rounded up.
    static float LineHeight(const BView& view);
    // Where the baseline goes to centre one line vertically in the rectangle.
    static float CentredBaseline(const BView& view, BRect frame);

    // Sizes the controls lay themselves out by.
    static constexpr float kButtonMarginX = 12;
    static constexpr float kBoxSize = 12;
    static constexpr float kBoxGap = 6;
    static constexpr float kMenuItemMarginX = 8;
    static constexpr float kMenuMarkWidth = 14;
};

} // namespace kit
