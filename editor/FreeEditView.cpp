/*
 * Keeps the document in the text view's own buffer and turns it into lines, or line indexes, on
 * request by way of its line feeds. The modified flag is separate state: typing, insertion and
 * deletion set it, and only SetModified, SetLines and Clear put it to another value. The look is
 * read afresh from the preferences on attachment and at each SetAppearance call.
 */
#include "editor/FreeEditView.h"

#include <algorithm>
#include <interface/Font.h>
#include <interface/InterfaceDefs.h>

#include "editor/EditViewAppearance.h"
#include "framework/LLT.h"
#include "lyrics/LyricsText.h"
#include "plugin/core/Language.h"

// The text rectangle is in the view's own coordinates, hence its origin at 0, 0. B_FRAME_EVENTS is
// needed for FrameResized to be called.
TFreeEditView::TFreeEditView(BRect frame)
    : BTextView(frame, "FreeEditView", BRect(0, 0, frame.Width(), frame.Height()), B_FOLLOW_ALL,
          B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS)
{
}

status_t TFreeEditView::SetMode(long)
{
    return B_OK;
}

status_t TFreeEditView::SetLines(const std::list<std::string>& lines)
{
    // SetText can run through the InsertText and DeleteText overrides, which set the flag, so it
    // is saved here and put back after the text is in.
    bool modified = fModified;
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    SetText(text.data(), int32(text.size()));
    fModified = modified;
    return B_OK;
}

void TFreeEditView::GetLines(std::list<std::string>* lines) const
{
    text_to_lines(Text(), lines);
}

status_t TFreeEditView::SetModified(bool modified)
{
    fModified = modified;
    return B_OK;
}

bool TFreeEditView::IsModified() const
{
    return fModified;
}

status_t TFreeEditView::SetCurLine(long line)
{
    const char* text = Text();
    int32 length = TextLength();
    int32 offset = 0;
    for (long passed = 0; passed < line && offset < length; ++offset) {
        if (text[offset] == '\n')
            ++passed;
    }
    Select(offset, offset);
    ScrollToSelection();
    return B_OK;
}

long TFreeEditView::CurLine()
{
    int32 start = 0, finish = 0;
    GetSelection(&start, &finish);
    const char* text = Text();
    // The line feeds before the selection's start are the index: in "ab\ncd\n", offset 4 gives 1.
    // The result is never negative, and a caret behind the final line feed gives 2.
    return long(std::count(text, text + std::clamp(start, 0, TextLength()), '\n'));
}

status_t TFreeEditView::SetAppearance()
{
    EditViewAppearance appearance = edit_view_appearance(this);
    SetViewColor(appearance.background);
    SetLowColor(appearance.background);
    SetFontAndColor(0, TextLength(), &appearance.font, B_FONT_ALL, &appearance.text);
    // New text typed into an empty view takes the same look.
    SetFontAndColor(&appearance.font, B_FONT_ALL, &appearance.text);
    Invalidate();
    return B_OK;
}

std::string TFreeEditView::StatBarSymbol() const
{
    return gLLT->Text("StatBarSymbol_Free_Edit");
}

std::string TFreeEditView::DefaultStatBarStr() const
{
    return gLLT->Text("Default_StatBarStr_Free_Edit");
}

status_t TFreeEditView::Clear()
{
    SetText("");
    // Cleared after SetText, since emptying the text can itself set the flag through DeleteText.
    fModified = false;
    return B_OK;
}

void TFreeEditView::AttachedToWindow()
{
    BTextView::AttachedToWindow();
    SetAppearance();
}

void TFreeEditView::KeyDown(const char* bytes, int32 numBytes)
{
    BTextView::KeyDown(bytes, numBytes);
    // The key decides, not a comparison of the text. A character of several bytes is never a
    // movement key, so it counts as an edit.
    if (!IsMovementKey(bytes, numBytes))
        fModified = true;
}

void TFreeEditView::FrameResized(float width, float height)
{
    BTextView::FrameResized(width, height);
    // Without this the lines would go on wrapping at the old width.
    SetTextRect(BRect(0, 0, width, height));
}

void TFreeEditView::InsertText(const char* text, int32 length, int32 offset,
    const text_run_array* runs)
{
    BTextView::InsertText(text, length, offset, runs);
    fModified = true;
}

void TFreeEditView::DeleteText(int32 fromOffset, int32 toOffset)
{
    BTextView::DeleteText(fromOffset, toOffset);
    fModified = true;
}

bool TFreeEditView::IsMovementKey(const char* bytes, int32 numBytes)
{
    if (numBytes != 1)
        return false;
    switch (bytes[0]) {
    case B_HOME:
    case B_END:
    case B_INSERT:
    case B_PAGE_UP:
    case B_PAGE_DOWN:
    case B_FUNCTION_KEY:
    case B_ESCAPE:
    case B_LEFT_ARROW:
    case B_RIGHT_ARROW:
    case B_UP_ARROW:
    case B_DOWN_ARROW:
        return true;
    default:
        return false;
    }
}
