/*
 * Paints one row in the colours of the preferences and measures the font that places its text.
 * Update has to run before DrawItem, because the baseline comes from the ascent it stores.
 */
#include "editor/TagInputItem.h"

#include <interface/View.h>

#include "plugin/core/Pref.h"
#include "plugin/core/VorlaneShared.h"

font_height TTagInputItem::smFontH = {};

TTagInputItem::TTagInputItem(const std::string& text)
    : fText(text)
{
}

TTagInputItem::~TTagInputItem() = default;

void TTagInputItem::DrawItem(BView* owner, BRect frame, bool)
{
    bool selected = IsSelected();
    rgb_color back = selected ? gPref->activeBackColor : gPref->backgroundColor;
    owner->SetHighColor(back);
    owner->FillRect(frame);
    if (selected && gPref->activeFrame) {
        owner->SetHighColor(gPref->activeFrameColor);
        owner->StrokeRect(frame);
    }
    owner->SetHighColor(selected ? gPref->activeTextColor : gPref->lyricsColor);
    // Text is smoothed against the low colour, so this must match the fill.
    owner->SetLowColor(back);
    owner->DrawString(fText.c_str(), int32(fText.size()),
        BPoint(frame.left, frame.top + smFontH.ascent));
}

void TTagInputItem::Update(BView* owner, const BFont* font)
{
    // Measures the font set on the owner, not the one passed in.
    owner->GetFontHeight(&smFontH);
    BListItem::Update(owner, font);
}
