/*
 * Draws a list row's text on a baseline that Update derives from the font. Update has to run
 * before DrawItem, since until then the baseline is 0 and the text would sit on the row's top
 * edge.
 */
#include <interface/StringItem.h>

#include <interface/Font.h>
#include <interface/InterfaceDefs.h>
#include <interface/View.h>

namespace {

// Space between the row's left edge and its text.
constexpr float kTextInset = 4;

} // namespace

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(text != nullptr ? text : "")
{
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
    rgb_color background = IsSelected() ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR)
                                        : owner->ViewColor();
    // An unselected row is filled only on request, so a row that has just lost its highlight needs
    // complete set to paint over it.
    if (IsSelected() || complete) {
        owner->SetHighColor(background);
        owner->FillRect(frame);
    }
    owner->SetLowColor(background);
    owner->SetHighColor(ui_color(IsSelected() ? B_MENU_SELECTED_ITEM_TEXT_COLOR
                                              : B_DOCUMENT_TEXT_COLOR));
    owner->DrawString(fText.c_str(), BPoint(frame.left + kTextInset, frame.top + fBaseline));
}

void BStringItem::Update(BView* owner, const BFont* font)
{
    BListItem::Update(owner, font);
    font_height height;
    if (font != nullptr)
        font->GetHeight(&height);
    else if (owner != nullptr)
        owner->GetFontHeight(&height);
    // An ascent of 9 and a leading of 2 put the baseline 10 below the row's top.
    fBaseline = height.ascent + height.leading / 2;
}
