/*
 * Draws a grey line at x 4 and a white one beside it at x 5, over the view's full height, in place
 * of a button face.
 */
#include "framework/ui/SeparatorButton.h"

#include <interface/InterfaceDefs.h>

TSeparatorButton::TSeparatorButton(float height)
    : TToolButton(BRect(0, 0, 8, height), "", nullptr, nullptr, nullptr, kPush)
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

void TSeparatorButton::Draw(BRect)
{
    BRect bounds = Bounds();
    SetHighColor(128, 128, 128);
    StrokeLine(BPoint(4, bounds.top), BPoint(4, bounds.bottom));
    SetHighColor(255, 255, 255);
    StrokeLine(BPoint(5, bounds.top), BPoint(5, bounds.bottom));
}
