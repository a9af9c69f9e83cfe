/*
 * Shows the lines of the lyrics as selectable rows and turns key presses into tag edits on the
 * selected one. KeyDown picks the operation, which changes a copy of the row's text through the
 * functions of LineTagEdit.h. An edit that goes ahead writes the copy back, redraws the row, sets
 * the modified flag and posts a status text to the window. A stamp first asks the player for its
 * position, which holds up the window's thread for a moment.
 */
#include "editor/TagInputView.h"

#include <app/Message.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "editor/EditViewAppearance.h"
#include "editor/LineTagEdit.h"
#include "editor/TagInputItem.h"
#include "framework/LLT.h"
#include "player/Orbeat_FrontEnd.h"
#include "plugin/core/Language.h"
#include "plugin/core/MessageCodes.h"
#include "plugin/core/Pref.h"
#include "plugin/core/VorlaneShared.h"

namespace {

// How long a stamp waits between its two refreshes, so the second answer is
// fresh.
constexpr bigtime_t kPositionSettle = 20000;

} // namespace

TTagInputView::TTagInputView(BRect frame, Orbeat_FrontEnd* player)
    : BListView(frame, "TagInputView", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL,
          B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS),
      fPlayer(player)
{
}

TTagInputView::~TTagInputView()
{
    ClearLines();
}

status_t TTagInputView::SetMode(long mode)
{
    fMode = mode;
    return B_OK;
}

// Leaves no row selected and the modified flag as it was, so callers follow it with SetCurLine
// and, where it matters, SetModified.
status_t TTagInputView::SetLines(const std::list<std::string>& lines)
{
    ClearLines();
    for (const std::string& line : lines)
        AddItem(new TTagInputItem(line));
    return B_OK;
}

void TTagInputView::GetLines(std::list<std::string>* lines) const
{
    lines->clear();
    for (int32 i = 0; i < CountItems(); ++i)
        lines->push_back(static_cast<TTagInputItem*>(ItemAt(i))->Text());
}

status_t TTagInputView::SetModified(bool modified)
{
    fModified = modified;
    return B_OK;
}

bool TTagInputView::IsModified() const
{
    return fModified;
}

status_t TTagInputView::SetCurLine(long line)
{
    // CurLine answers -1 when nothing is selected; handing that back here restores the empty
    // selection.
    if (line < 0 || line >= CountItems()) {
        DeselectAll();
        return B_OK;
    }
    Select(int32(line));
    ScrollToSelection();
    InvalidateItem(int32(line));
    return B_OK;
}

long TTagInputView::CurLine()
{
    return CurrentSelection();
}

status_t TTagInputView::SetAppearance()
{
    EditViewAppearance appearance = edit_view_appearance(this);
    SetViewColor(appearance.background);
    // The font must be set before the loop below, as each row's Update measures the view's own
    // font.
    SetFont(&appearance.font, B_FONT_ALL);
    BWindow* window = Window();
    // Before attachment there is no window to lock; the result is kept so that Unlock runs only
    // after a successful Lock.
    bool locked = window != nullptr && window->Lock();
    for (int32 i = 0; i < CountItems(); ++i)
        ItemAt(i)->Update(this, &appearance.font);
    if (locked)
        window->Unlock();
    // Adding and taking away a row makes the list lay out the new heights.
    TTagInputItem relayout("");
    AddItem(&relayout);
    RemoveItem(&relayout);
    Invalidate();
    return B_OK;
}

std::string TTagInputView::StatBarSymbol() const
{
    return gLLT->Text(fMode == kModeTagInputExt ? "StatBarSymbol_Tag_Input_Ext"
                                                : "StatBarSymbol_Tag_Input_Std");
}

std::string TTagInputView::DefaultStatBarStr() const
{
    return gLLT->Text("Default_StatBarStr_Tag_Input");
}

status_t TTagInputView::Clear()
{
    ClearLines();
    fModified = false;
    return B_OK;
}

void TTagInputView::ClearLines()
{
    // BListView does not delete its items, so each row is freed as it is taken out.
    while (!IsEmpty())
        delete RemoveItem(CountItems() - 1);
}

void TTagInputView::AttachedToWindow()
{
    BListView::AttachedToWindow();
    SetAppearance();
}

void TTagInputView::KeyDown(const char* bytes, int32 numBytes)
{
    switch (bytes[0]) {
    case ' ':
        InputTagRqtd();
        break;
    case '+':
    case '-':
        IncDecTagRqtd(bytes[0]);
        break;
    case B_DELETE:
        RemoveTagRqtd();
        break;
    default:
        BListView::KeyDown(bytes, numBytes);
        break;
    }
}

void TTagInputView::FrameResized(float width, float height)
{
    BListView::FrameResized(width, height);
    // Widening exposes only the new strip, which would leave the old right edge of the selection
    // frame standing inside the row.
    if (CurrentSelection() >= 0)
        InvalidateItem(CurrentSelection());
}

void TTagInputView::InputTagRqtd()
{
    TTagInputItem* item = SelectedItem();
    if (item == nullptr)
        return;
    int32 index = CurrentSelection();
    std::string text = item->Text();
    TTagEditResult result = stamp_line_tag(&text, index, PlaybackPosition(), gPref->timeOffset,
        fMode == kModeTagInputExt);
    item->SetText(text);
    InvalidateItem(index);
    // Moves on so that repeated presses tag line after line. The last row stays selected and is
    // stamped again: with 5 rows, index 4 gives 5 < 5, which is false.
    if (index + 1 < CountItems()) {
        Select(index + 1);
        ScrollToSelection();
    }
    fModified = true;
    PostStatBarStr(result.status);
}

void TTagInputView::RemoveTagRqtd()
{
    TTagInputItem* item = SelectedItem();
    if (item == nullptr)
        return;
    int32 index = CurrentSelection();
    std::string text = item->Text();
    TTagEditResult result = remove_line_tag(&text, index);
    item->SetText(text);
    InvalidateItem(index);
    fModified = true;
    PostStatBarStr(result.status);
}

void TTagInputView::IncDecTagRqtd(char direction)
{
    TTagInputItem* item = SelectedItem();
    if (item == nullptr)
        return;
    std::string text = item->Text();
    TTagEditResult result = nudge_line_tag(&text, direction);
    // Leaving here keeps the modified flag and the status bar as they were when the row had no tag
    // to move.
    if (!result.applied)
        return;
    item->SetText(text);
    InvalidateItem(CurrentSelection());
    fModified = true;
    PostStatBarStr(result.status);
}

TTagInputItem* TTagInputView::SelectedItem() const
{
    int32 index = CurrentSelection();
    return index < 0 ? nullptr : static_cast<TTagInputItem*>(ItemAt(index));
}

int32 TTagInputView::PlaybackPosition()
{
    fPlayer->UpdateInfo();
    snooze(kPositionSettle);
    fPlayer->UpdateInfo();
    return fPlayer->Info().position;
}

void TTagInputView::PostStatBarStr(const TLangText& text)
{
    if (Window() == nullptr)
        return;
    // Sent as a message, so the status bar changes only after the key press has been handled.
    BMessage message(kMsgStatusBarText);
    message.AddString("StatBarStr", text.Compose(*gLLT).c_str());
    Window()->PostMessage(&message);
}
