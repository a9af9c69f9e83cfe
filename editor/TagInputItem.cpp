/*
 * Draws one line of the document as a list row and sets the row's size from the font. Update must
 * run before the first draw, since DrawItem places the text by the shared font height measured
 * there. DrawItem asks the owning view for the document, the sung line and the mode, and hands the
 * selected row to DrawWords in the word-timing mode.
 */
#include "editor/TagInputItem.h"

#include <cmath>
#include <interface/View.h>

#include "editor/LyricsDocument.h"
#include "editor/TagInputView.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"
#include "lyrics/WordTag.h"

font_height TTagInputItem::smFontH = {};
BFont TTagInputItem::smMeasuredFont;

TTagInputItem::TTagInputItem(int32 line)
    : fLine(line)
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
    auto* view = static_cast<TTagInputView*>(owner);
    if (view->SungLine() == fLine) {
        // The line being sung is underlined, whether it is selected or not.
        owner->SetHighColor(gPref->activeFrameColor);
        owner->FillRect(BRect(frame.left, frame.bottom - 1, frame.right, frame.bottom));
    }
    owner->SetHighColor(selected ? gPref->activeTextColor : gPref->lyricsColor);
    // The low colour must match the fill, as the smoothed edges of the letters blend towards it.
    owner->SetLowColor(back);
    const TLyricsDocument& document = view->Document();
    // A row may stand for no line, as the one with index -1 does; it then shows its background
    // only.
    if (fLine < 0 || fLine >= document.CountLines())
        return;
    const std::string text(document.LineAt(fLine));
    owner->DrawString(text.c_str(), int32(text.size()),
        BPoint(frame.left, frame.top + smFontH.ascent));
    if (selected && static_cast<TTagInputView*>(owner)->IsWordTiming())
        DrawWords(owner, frame, text);
}

void TTagInputItem::DrawWords(BView* owner, BRect frame, const std::string& text)
{
    // Timed words are underlined; the word Space times next is framed.
    bool nextFound = false;
    for (const TLineWord& word : line_words(text)) {
        // The word bounds are byte offsets, so each edge is the width of all the text before it.
        // If that is 40 pixels up to the word and 70 through its end, the marks run from 40 to 69,
        // clear of the next word's first column.
        float left = frame.left + owner->StringWidth(text.c_str(), int32(word.from));
        float right = frame.left + owner->StringWidth(text.c_str(), int32(word.to)) - 1;
        if (word.timed) {
            owner->SetHighColor(gPref->activeFrameColor);
            owner->StrokeLine(BPoint(left, frame.bottom - 1), BPoint(right, frame.bottom - 1));
        } else if (!nextFound) {
            nextFound = true;
            owner->SetHighColor(gPref->activeTextColor);
            owner->StrokeRect(BRect(left - 1, frame.top + 1, right + 1, frame.bottom - 1));
        }
    }
}

void TTagInputItem::Update(BView* owner, const BFont* font)
{
    BFont current;
    if (font == nullptr)
        owner->GetFont(&current);
    const BFont& used = font != nullptr ? *font : current;
    static bool sMeasured = false;
    // The flag is needed besides the comparison: the first font used may equal the default one
    // smMeasuredFont starts with, and the height would then stay zero.
    if (!sMeasured || used != smMeasuredFont) {
        smMeasuredFont = used;
        used.GetHeight(&smFontH);
        sMeasured = true;
    }
    SetHeight(std::ceil(smFontH.ascent + smFontH.descent + smFontH.leading));
    SetWidth(owner->Bounds().Width());
}
