/*
 * Shows the document as a list of rows and turns keys into edits of its time tags. An edit copies
 * the selected line, lets a helper function change the copy, and gives it back through
 * fDocument->Change; rows are never edited directly. LinesReplaced keeps the rows in step with the
 * document, one row for each line and each row holding its own index. Rows exist only while the
 * view is in a window. Single rows are owned one by one, large groups by fRowBlocks, and DeleteRow
 * tells them apart.
 */
#include "editor/TagInputView.h"

#include <algorithm>
#include <app/AppDefs.h>
#include <app/Clipboard.h>
#include <app/Message.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "editor/EditViewAppearance.h"
#include "editor/LineTagEdit.h"
#include "editor/LyricsDocument.h"
#include "editor/OnsetSnap.h"
#include "editor/TagInputItem.h"
#include "editor/UserDelay.h"
#include "editor/WordTimingEdit.h"
#include "framework/LLT.h"
#include "lyrics/LyricsText.h"
#include "player/Orbeat_FrontEnd.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"
#include "lyrics/TimeTag.h"

namespace {

constexpr int32 kRowsInvalidatedOneByOne = 64;
// From this many rows on, one allocation serves them all: 63 rows are made singly, 64 in a block.
constexpr int32 kRowsMadeInBlock = 64;

// The text the clipboard holds, from this program or another; empty without one.
std::string clipboard_text()
{
    std::string text;
    if (!be_clipboard->Lock())
        return text;
    // The data found belongs to the clipboard's message, so it is copied before the clipboard is
    // unlocked.
    const void* data = nullptr;
    ssize_t size = 0;
    if (be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
        text.assign(static_cast<const char*>(data), size_t(size));
    be_clipboard->Unlock();
    return text;
}

// The separator the user chose for new extended tags.
char chosen_separator()
{
    return tag_separator_char(gExitState != nullptr ? gExitState->tagSeparator : 0);
}

} // namespace

// A view given no document makes and owns one; a document passed in is only borrowed and must
// outlive the view, whose destructor still calls it.
TTagInputView::TTagInputView(BRect frame, Orbeat_FrontEnd* player, TLyricsDocument* document)
    : BListView(frame, "TagInputView", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL,
          B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS),
      fPlayer(player),
      fOwnDocument(document == nullptr ? std::make_unique<TLyricsDocument>() : nullptr),
      fDocument(document == nullptr ? fOwnDocument.get() : document)
{
    fDocument->AddClient(this);
}

TTagInputView::~TTagInputView()
{
    fDocument->RemoveClient(this);
    ClearLines();
}

status_t TTagInputView::SetMode(long mode)
{
    bool wordsShown = IsWordTiming();
    fMode = mode;
    // The selected row shows its words in the word-timing mode only.
    if (wordsShown != IsWordTiming() && Window() != nullptr && CurrentSelection() >= 0)
        InvalidateItem(CurrentSelection());
    return B_OK;
}

status_t TTagInputView::SetLines(const std::list<std::string>& lines)
{
    fDocument->ReplaceAll(lines);
    DeselectAll();
    return B_OK;
}

void TTagInputView::GetLines(std::list<std::string>* lines) const
{
    fDocument->GetLines(lines);
}

status_t TTagInputView::SetModified(bool modified)
{
    fDocument->SetModified(modified);
    return B_OK;
}

bool TTagInputView::IsModified() const
{
    return fDocument->IsModified();
}

status_t TTagInputView::SetCurLine(long line)
{
    // An index outside the rows, such as -1, means no current line.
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
    SetFont(&appearance.font, B_FONT_ALL);
    BWindow* window = Window();
    // The lock is taken only if there is a window, and given back only if it was got.
    bool locked = window != nullptr && window->Lock();
    for (int32 i = 0; i < CountItems(); ++i)
        ItemAt(i)->Update(this, &appearance.font);
    if (locked)
        window->Unlock();
    // Adding and taking away a row makes the list lay out the new heights.
    TTagInputItem relayout(-1);
    // This row lives on the stack, so it has to leave the list before the function returns.
    AddItem(&relayout);
    RemoveItem(&relayout);
    Invalidate();
    return B_OK;
}

std::string TTagInputView::StatBarSymbol() const
{
    if (fMode == kModeWordTiming)
        return gLLT->Text("StatBarSymbol_Word_Timing");
    return gLLT->Text(fMode == kModeTagInputExt ? "StatBarSymbol_Tag_Input_Ext"
                                                : "StatBarSymbol_Tag_Input_Std");
}

std::string TTagInputView::DefaultStatBarStr() const
{
    return gLLT->Text(fMode == kModeWordTiming ? "Default_StatBarStr_Word_Timing"
                                               : "Default_StatBarStr_Tag_Input");
}

status_t TTagInputView::Clear()
{
    fDocument->Load(TLineVector());
    return B_OK;
}

void TTagInputView::ClearLines()
{
    std::vector<BListItem*> rows;
    rows.reserve(size_t(CountItems()));
    for (int32 i = 0; i < CountItems(); i++)
        rows.push_back(ItemAt(i));
    // The list lets go of its pointers before any row is freed. The blocks go last, because
    // DeleteRow still asks each row whether it is in one.
    MakeEmpty();
    for (BListItem* row : rows)
        DeleteRow(static_cast<TTagInputItem*>(row));
    fRowBlocks.clear();
}

void TTagInputView::DeleteRow(TTagInputItem* row)
{
    // A row inside an array cannot be deleted alone. Taken out of the list, it keeps its memory
    // until ClearLines drops the blocks.
    if (!row->InBlock())
        delete row;
}

void TTagInputView::AttachedToWindow()
{
    BListView::AttachedToWindow();
    // The rows are always made afresh from the document here, since changes made without a window
    // left them alone.
    ClearLines();
    // The look first, so that the rows are measured once, in its font.
    SetAppearance();
    AddRows(0, fDocument->CountLines());
}

void TTagInputView::DetachedFromWindow()
{
    // The document stays; a view that is not shown needs no rows for it.
    ClearLines();
    BListView::DetachedFromWindow();
}

void TTagInputView::AddRows(int32 first, int32 count)
{
    if (count < kRowsMadeInBlock) {
        for (int32 i = 0; i < count; i++)
            AddItem(new TTagInputItem(first + i), first + i);
        return;
    }
    // Many rows at once, as for a whole document, are made in one block.
    auto block = std::make_unique<TTagInputItem[]>(size_t(count));
    std::vector<BListItem*> rows(static_cast<size_t>(count));
    for (int32 i = 0; i < count; i++) {
        // Array elements are made with the default index -1, so each gets its line and its block
        // mark before the list sees it.
        block[size_t(i)].SetLine(first + i);
        block[size_t(i)].SetInBlock();
        rows[size_t(i)] = &block[size_t(i)];
    }
    fRowBlocks.push_back(std::move(block));
    AddItems(rows, first);
}

void TTagInputView::LinesReplaced(int32 first, int32 removed, int32 inserted)
{
    // Without a window there are no rows to keep in step; AttachedToWindow makes them from the
    // document as it then stands.
    if (Window() == nullptr)
        return;
    // With as many lines as before, every row still has the right index and needs only a redraw,
    // as it reads its text when drawn.
    if (removed == inserted) {
        // A change of many rows (a shift, a conversion) redraws what shows.
        if (inserted > kRowsInvalidatedOneByOne) {
            Invalidate();
            return;
        }
        for (int32 i = first; i < first + inserted; i++)
            InvalidateItem(i);
        return;
    }
    // When every row goes, clearing the list also frees the blocks, which removing rows one by one
    // would not.
    if (first == 0 && removed == CountItems()) {
        ClearLines();
        AddRows(0, inserted);
        return;
    }
    // From the last to the first, so that a removal does not shift the rows still to go. With 10
    // rows, first 2, removed 3 and inserted 1, rows 4, 3 and 2 go, one row is made at 2, and the
    // old rows 5 to 9 are renumbered 3 to 7.
    for (int32 i = first + removed - 1; i >= first; i--)
        DeleteRow(static_cast<TTagInputItem*>(RemoveItem(i)));
    AddRows(first, inserted);
    for (int32 i = first + inserted; i < CountItems(); i++)
        static_cast<TTagInputItem*>(ItemAt(i))->SetLine(i);
    Invalidate();
}

void TTagInputView::KeyDown(const char* bytes, int32 numBytes)
{
    // Word timing gets the key first; a key it does not take, such as an arrow, goes on to the
    // list's own handling below.
    if (fMode == kModeWordTiming && WordKeyDown(bytes[0]))
        return;
    switch (bytes[0]) {
    case ' ':
        InputTagRqtd(PressTime());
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

void TTagInputView::MessageReceived(BMessage* message)
{
    if (message->what == B_PASTE) {
        PasteLinesRqtd();
        return;
    }
    BListView::MessageReceived(message);
}

void TTagInputView::FrameResized(float width, float height)
{
    BListView::FrameResized(width, height);
    // The selected row's frame is drawn at the row's right edge, which moves with the width.
    if (CurrentSelection() >= 0)
        InvalidateItem(CurrentSelection());
}

void TTagInputView::InputTagRqtd(bigtime_t pressed)
{
    int32 index = CurrentSelection();
    if (index < 0)
        return;
    std::string text(fDocument->LineAt(index));
    // The position is the one heard when the key went down, not when the message is handled, so a
    // busy window does not make the tag late.
    int32 heard = fPlayer->HeardAt(heard_moment(*fPlayer, pressed));
    // The user's offset may lead to before the song's start: heard 120 with offset -200 gives 0,
    // not -80. Only then is the time offered for snapping to an onset.
    TOnsetSnap snap = snap_stamp(fOnsets, std::max(0, heard + gPref->timeOffset));
    TTagEditResult result = stamp_line_tag(&text, index, snap.time, 0, fMode == kModeTagInputExt,
        chosen_separator());
    add_snap_text(&result.status, snap);
    fDocument->Change(TStepKind::Stamp, index, index, 1, {std::move(text)});
    // On the last line the selection stays, so a further Space stamps that line again.
    if (index + 1 < CountItems()) {
        Select(index + 1);
        ScrollToSelection();
    }
    PostStatBarStr(result.status);
}

void TTagInputView::RemoveTagRqtd()
{
    int32 index = CurrentSelection();
    if (index < 0)
        return;
    std::string text(fDocument->LineAt(index));
    TTagEditResult result = remove_line_tag(&text, index);
    fDocument->Change(TStepKind::RemoveTag, index, index, 1, {std::move(text)});
    PostStatBarStr(result.status);
}

void TTagInputView::IncDecTagRqtd(char direction)
{
    int32 index = CurrentSelection();
    if (index < 0)
        return;
    std::string text(fDocument->LineAt(index));
    TTagEditResult result = nudge_line_tag(&text, direction, chosen_separator());
    if (!result.applied)
        return;
    // Nudges of one line, one after another, are one step to undo.
    fDocument->Change(TStepKind::Nudge, index, index, 1, {std::move(text)}, uint32(index) + 1);
    PostStatBarStr(result.status);
}

void TTagInputView::PasteLinesRqtd()
{
    TLineVector lines = split_any_line_ends(clipboard_text());
    if (lines.empty())
        return;
    int32 selected = CurrentSelection();
    // Pasted lines go below the selected one, or to the end of the document when none is selected.
    int32 first = selected >= 0 ? selected + 1 : fDocument->CountLines();
    // Counted before the lines are moved into Change, after which the vector can no longer be
    // relied on.
    int32 count = int32(lines.size());
    fDocument->Change(TStepKind::Paste, first, first, 0, std::move(lines));
    SetCurLine(first + count - 1);
    PostStatBarStr(TLangText().Key("StatBarStr_Pasted_Lines").Number(count));
}

// Takes the same keys as the line mode, but for the words of the selected line; true keeps KeyDown
// from also acting on the whole line.
bool TTagInputView::WordKeyDown(char key)
{
    switch (key) {
    case ' ':
        StampWordRqtd();
        return true;
    case '+':
    case '-':
        NudgeWordRqtd(key);
        return true;
    case B_DELETE:
        RemoveWordTagsRqtd();
        return true;
    default:
        return false;
    }
}

void TTagInputView::StampWordRqtd()
{
    int32 index = CurrentSelection();
    if (index < 0)
        return;
    std::string text(fDocument->LineAt(index));
    int32 heard = fPlayer->HeardAt(heard_moment(*fPlayer, PressTime()));
    TOnsetSnap snap = snap_stamp(fOnsets, std::max(0, heard + gPref->timeOffset));
    // The word is chosen from the line's text, not from a stored position, so timing can be broken
    // off and taken up later on any line.
    TWordStampResult result = stamp_next_word(&text, index, snap.time, 0, chosen_separator());
    add_snap_text(&result.edit.status, snap);
    if (result.edit.applied)
        fDocument->Change(TStepKind::WordStamp, index, index, 1, {std::move(text)});
    // On a line with no word left to time, Space only moves the selection on.
    if (result.lineDone && index + 1 < CountItems()) {
        Select(index + 1);
        ScrollToSelection();
    }
    if (result.edit.applied)
        PostStatBarStr(result.edit.status);
}

void TTagInputView::NudgeWordRqtd(char direction)
{
    int32 index = CurrentSelection();
    if (index < 0)
        return;
    std::string text(fDocument->LineAt(index));
    // Works on the last timed word of the line, so a stamp can be corrected right after it was
    // made, as long as its line is still selected.
    TTagEditResult result = nudge_last_word(&text, direction);
    if (!result.applied)
        return;
    // Nudges of one line's word, one after another, are one step to undo.
    fDocument->Change(TStepKind::WordNudge, index, index, 1, {std::move(text)},
        uint32(index) + 1);
    PostStatBarStr(result.status);
}

void TTagInputView::RemoveWordTagsRqtd()
{
    int32 index = CurrentSelection();
    if (index < 0)
        return;
    std::string text(fDocument->LineAt(index));
    TTagEditResult result = remove_line_word_tags(&text, index);
    fDocument->Change(TStepKind::RemoveWordTags, index, index, 1, {std::move(text)});
    PostStatBarStr(result.status);
}

bigtime_t TTagInputView::PressTime() const
{
    // The present time serves when no message is being handled, as when an edit is asked for from
    // elsewhere than a key.
    bigtime_t when = system_time();
    if (BMessage* key = Window() != nullptr ? Window()->CurrentMessage() : nullptr)
        key->FindInt64("when", &when);
    return when;
}

void TTagInputView::SetSungLine(int32 line)
{
    if (line == fSungLine)
        return;
    int32 before = fSungLine;
    fSungLine = line;
    // Both rows change: the old one loses its underline and the new one gets it. Going from 4 to 5
    // redraws just those two, and an index without a row is passed over.
    for (int32 row : {before, line}) {
        if (row >= 0 && row < CountItems())
            InvalidateItem(row);
    }
}

void TTagInputView::PostStatBarStr(const TLangText& text)
{
    // The status bar is reached through the window, so without one the text is dropped.
    if (Window() == nullptr)
        return;
    BMessage message(kMsgStatusBarText);
    // The text stays a list of keys and numbers until here, where it is put into words with the
    // language table now loaded.
    message.AddString("StatBarStr", text.Compose(*gLLT).c_str());
    Window()->PostMessage(&message);
}
