/*
 * Implements a text editing view in which the whole text shares one font and colour. Typing,
 * pasting, drops and undo all end in DeleteText and InsertText, which change the buffer, tell the
 * layout which paragraphs changed, move the selection and invalidate rows; Replace wraps the pair
 * and records the change for undo. The layout answers in its own coordinates, so drawing and hit
 * testing add or subtract the text rectangle's left and top. It must hear of each buffer change
 * before it is asked about rows again. Two message runners send ticks back to MessageReceived, one
 * for the caret and one for scrolling during a drag.
 */
#include <interface/TextView.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <app/AppDefs.h>
#include <app/Clipboard.h>
#include <app/Message.h>
#include <app/MessageRunner.h>
#include "app/private/ClipboardStore.h"
#include <interface/ScrollBar.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>
#include <interface/text/TextBuffer.h>
#include <interface/text/TextLayout.h>
#include <interface/text/TextUndo.h>
#include <support/TypeConstants.h>
#include "support/private/KitKeyMaker.h"

namespace {

// The registration runs as a side effect of initialising this constant, before any archive naming
// the class can be handed to Instantiate by name.
const bool sRegistered = kit::register_archivable("BTextView", &BTextView::Instantiate) == B_OK;

constexpr uint32 kBlink = '_tvb';
constexpr uint32 kAutoScroll = '_tva';
// Both intervals are in microseconds: the caret changes state every half second, and a drag
// outside the view scrolls up to twenty times a second.
constexpr bigtime_t kBlinkInterval = 500000;
constexpr bigtime_t kAutoScrollInterval = 50000;
constexpr const char* kTextType = "text/plain";
const rgb_color kFocusHighlight = make_color(173, 206, 255);
const rgb_color kIdleHighlight = make_color(216, 216, 216);

// On success the text points into the message's own data and has no terminating NUL, so callers
// must use the length and copy the bytes before the message changes or the clipboard is unlocked.
bool find_text(const BMessage* message, const char** text, ssize_t* length)
{
    const void* data = nullptr;
    if (message == nullptr || message->FindData(kTextType, B_MIME_TYPE, &data, length) != B_OK)
        return false;
    *text = static_cast<const char*>(data);
    return true;
}

} // namespace

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fTextRect(textRect)
{
    Init(nullptr, nullptr);
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* font,
    const rgb_color* color, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fTextRect(textRect)
{
    Init(font, color);
}

// Init comes first because it sets a default tab width and lays out an empty text; the archived
// values then replace those defaults. Virtual calls made from here reach this class's versions,
// not those of a subclass under construction.
BTextView::BTextView(BMessage* archive) : BView(archive), fTextRect(Bounds())
{
    Init(nullptr, nullptr);
    BRect rect;
    if (archive->FindRect("_trect", &rect) == B_OK) {
        // The limits keep an archived rectangle within sizes the layout can work with. A rectangle
        // that fails them is dropped, the view's bounds stay in use, and the archive is marked as
        // damaged.
        bool sound = rect.IsValid() && std::fabs(rect.left) <= kit::kMaxArchivedCoordinate
            && std::fabs(rect.top) <= kit::kMaxArchivedCoordinate
            && rect.Width() <= kit::kMaxArchivedCoordinate
            && rect.Height() <= kit::kMaxArchivedCoordinate;
        if (sound)
            SetTextRect(rect);
        else
            MarkArchiveDamaged();
    }
    float tab = 0;
    if (archive->FindFloat("_tab", &tab) == B_OK && std::isfinite(tab) && tab >= 0
        && tab <= kit::kMaxArchivedCoordinate)
        SetTabWidth(tab);
    // The three flags are stored by presence alone: a missing field means editable, selectable or
    // wrapped, and the value of a field that is there is not looked at.
    MakeEditable(!archive->HasBool("_nedit"));
    MakeSelectable(!archive->HasBool("_nsel"));
    SetWordWrap(!archive->HasBool("_nwrap"));
    const char* text = nullptr;
    // The text goes in last, so it is laid out with the final rectangle, tab width and wrapping,
    // and the setters above had only an empty text to lay out again.
    if (archive->FindString("_text", &text) == B_OK)
        SetText(text);
}

BTextView::~BTextView() = default;

// Each field is added only while all before it succeeded, and the first error is returned. The
// flags are written only when they differ from the default, which is what the archive constructor
// relies on.
status_t BTextView::Archive(BMessage* into, bool deep) const
{
    status_t status = BView::Archive(into, deep);
    if (status == B_OK)
        status = into->AddString("_text", Text());
    if (status == B_OK)
        status = into->AddRect("_trect", fTextRect);
    if (status == B_OK)
        status = into->AddFloat("_tab", fLayout->TabWidth());
    if (status == B_OK && !fEditable)
        status = into->AddBool("_nedit", true);
    if (status == B_OK && !fSelectable)
        status = into->AddBool("_nsel", true);
    if (status == B_OK && !fWordWrap)
        status = into->AddBool("_nwrap", true);
    return status;
}

BArchivable* BTextView::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BTextView>(from, "BTextView");
}

// The constructors must have set fTextRect before this runs, since Relayout wraps to its width.
// The buffer is made before the layout, which is built on a reference to it.
void BTextView::Init(const BFont* font, const rgb_color* color)
{
    fBuffer = std::make_unique<kit::TextBuffer>();
    fLayout = std::make_unique<kit::TextLayout>(*fBuffer);
    fUndo = std::make_unique<kit::TextUndo>();
    fTextColor = color != nullptr ? *color : make_color(0, 0, 0);
    BFont initial(be_plain_font);
    if (font != nullptr)
        initial = *font;
    // The font is set twice on purpose: the view's copy is the one DrawString uses, the layout's
    // copy is the one rows and caret positions are measured with. If they differed, the caret
    // would drift from the glyphs.
    BView::SetFont(&initial);
    fLayout->SetFont(initial);
    // A tab is four spaces wide by default, so a space 3 units wide gives stops of 12.
    fLayout->SetTabWidth(initial.StringWidth(" ") * 4);
    Relayout();
}

// The text itself. Every change comes through these two.

// The changes made while one lives are one edit, told once as the last ends.
class BTextView::EditGroup {
public:
    // Groups nest by depth. Replace opens one (1), DeleteText and InsertText each go to 2 and back
    // to 1, and only Replace's own end reaches 0, so a replacement is told once instead of twice.
    explicit EditGroup(BTextView& view) : fView(view) { fView.fEditDepth++; }
    ~EditGroup()
    {
        if (--fView.fEditDepth > 0 || !fView.fEdited)
            return;
        // The flag is cleared before the hook runs, so an edit made from inside TextEdited starts
        // a group of its own and is told in its turn.
        fView.fEdited = false;
        fView.TextEdited(kit::kit_key());
    }
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

private:
    BTextView& fView;
};

// Works on the buffer, layout and selection but records nothing for undo; callers either record
// the change, as Replace does, or reset the history. A null text or a length of zero or less
// changes nothing.
void BTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
    if (text == nullptr || length <= 0)
        return;
    EditGroup edit(*this);
    bool wasEmpty = fBuffer->Length() == 0;
    offset = fBuffer->CharStart(offset);
    // The paragraph, the row count and the number of line breaks are taken before the insertion,
    // while the offset still refers to the old text.
    int32 paragraph = fBuffer->ParagraphOf(offset);
    int32 rowsBefore = fLayout->CountRows();
    int32 added = int32(std::count(text, text + length, '\n'));
    fBuffer->Insert(offset, text, length);
    // Without a line break one paragraph grows and can be updated in place. With breaks, paragraph
    // 3 receiving "a\nb" has one break and so is replaced by two paragraphs.
    if (added == 0)
        fLayout->ParagraphEdited(paragraph, offset, offset + length, length);
    else
        fLayout->ParagraphsReplaced(paragraph, 1, added + 1);
    // A position at the insertion point moves along with the text. Three bytes inserted at 5 take
    // a caret at 5 to 8, while a position at 4 stays put.
    auto shift = [&](int32& position) {
        if (position >= offset)
            position += length;
    };
    shift(fSelStart);
    shift(fSelEnd);
    shift(fAnchor);
    // There is one style for the whole text, so the first run is applied only when the text was
    // empty before; otherwise inserting a styled fragment would restyle everything already there.
    if (runs != nullptr && runs->count > 0 && fStylable && wasEmpty)
        SetFontAndColor(&runs->runs[0].font, B_FONT_ALL, &runs->runs[0].color);
    // A new paragraph or a changed row count moves all rows below, so everything from the
    // insertion to the view's bottom is redrawn.
    if (added > 0 || fLayout->CountRows() != rowsBefore)
        InvalidateRange(offset, fBuffer->Length());
    else
        InvalidateRange(offset, offset + length);
    TextChanged();
    fEdited = true;
}

// The range goes through CharStart and CharEnd first, and one that comes out empty or reversed is
// ignored without telling anyone. Like InsertText, this leaves undo to its callers.
void BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
    int32 from = fBuffer->CharStart(fromOffset), to = fBuffer->CharEnd(toOffset);
    if (to <= from)
        return;
    EditGroup edit(*this);
    int32 first = fBuffer->ParagraphOf(from), last = fBuffer->ParagraphOf(to);
    int32 rowsBefore = fLayout->CountRows();
    bool wholeRows = last != first;
    // This has to come before the removal, while the offsets still lead to the rows where the text
    // is shown.
    InvalidateRange(from, wholeRows ? fBuffer->Length() : to);
    fBuffer->Remove(from, to);
    // Removing a line break joins paragraphs: a range from paragraph 2 into paragraph 4 replaces
    // three with one. Within a single paragraph the layout is given a negative change in length
    // instead.
    if (wholeRows)
        fLayout->ParagraphsReplaced(first, last - first + 1, 1);
    else
        fLayout->ParagraphEdited(first, from, from, from - to);
    // Positions behind the range move back by its length and those inside fall to its start.
    // Deleting 4 to 10 takes 12 to 6 and 7 to 4, and leaves 3 alone.
    auto shift = [&](int32& position) {
        if (position >= to)
            position -= to - from;
        else if (position > from)
            position = from;
    };
    shift(fSelStart);
    shift(fSelEnd);
    shift(fAnchor);
    // Rewrapping can drop rows even inside one paragraph, and the rows below then move up, so the
    // invalidation is repeated down to the end with the new layout.
    if (fLayout->CountRows() != rowsBefore)
        InvalidateRange(from, fBuffer->Length());
    TextChanged();
    fEdited = true;
}

// The path for edits the user makes. The text must not be null even when the length is 0, because
// it is used to build a string; callers that only delete pass "".
void BTextView::Replace(int32 from, int32 to, const char* text, int32 length, kit::UndoKind kind)
{
    from = fBuffer->CharStart(from);
    to = std::max(from, fBuffer->CharEnd(to));
    // The removed text is copied out before DeleteText runs, since afterwards there would be
    // nothing left to give back on undo.
    kit::TextChange change{from, fBuffer->Substring(from, to),
        std::string(text, size_t(length))};
    // The group lives to the end of the method, so TextEdited is called after the undo record, the
    // caret and the scrolling are all in place.
    EditGroup edit(*this);
    if (to > from)
        DeleteText(from, to);
    if (length > 0)
        InsertText(text, length, from, nullptr);
    fUndo->Record(kind, change);
    SetSelection(from + length, from + length);
    ScrollToSelection();
}

void BTextView::SetText(const char* text, const text_run_array* runs)
{
    SetText(text, text != nullptr ? int32(std::strlen(text)) : 0, runs);
}

// The history is dropped because its offsets belong to the old text. A null text or a length of
// zero or less just empties the view, and the caret ends at the start either way.
void BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
    fUndo->Reset();
    EditGroup edit(*this);
    if (fBuffer->Length() > 0)
        DeleteText(0, fBuffer->Length());
    // The length is an upper bound: a NUL ends the text earlier, so "abc" with length 10 inserts
    // three bytes.
    if (text != nullptr && length > 0)
        InsertText(text, int32(strnlen(text, size_t(length))), 0, runs);
    SetSelection(0, 0);
    ScrollTo(0, 0);
}

// Hands the bytes to the buffer without going through InsertText, so an override of that method
// does not see them.
void BTextView::AdoptText(std::vector<char>&& bytes, int32 length)
{
    fUndo->Reset();
    EditGroup edit(*this);
    fBuffer->Adopt(std::move(bytes), length);
    // The old selection and goal column are reset directly, before the layout is rebuilt, because
    // offsets from the old text may lie past the end of the new one.
    fSelStart = fSelEnd = fAnchor = 0;
    fGoalX = -1;
    Relayout();
    TextChanged();
    fEdited = true;
    ScrollTo(0, 0);
}

void BTextView::Insert(const char* text, const text_run_array* runs)
{
    Insert(fSelStart, text, text != nullptr ? int32(std::strlen(text)) : 0, runs);
}

void BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
    // The selection is not replaced. The text goes in before it and InsertText moves both of its
    // ends along, so the same characters stay selected.
    Insert(fSelStart, text, length, runs);
}

void BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
    if (text == nullptr || length <= 0)
        return;
    // The user's last edit no longer lies where it was recorded.
    fUndo->Reset();
    InsertText(text, int32(strnlen(text, size_t(length))), fBuffer->Clamp(offset), runs);
}

void BTextView::Delete()
{
    Delete(fSelStart, fSelEnd);
}

void BTextView::Delete(int32 start, int32 finish)
{
    // As with Insert, a change made by the program ends the undo history, but an empty or reversed
    // range leaves it alone.
    if (finish > start)
        fUndo->Reset();
    DeleteText(start, finish);
}

const char* BTextView::Text() const
{
    // The pointer leads into the buffer's storage, so use it before the next edit and copy what
    // has to last longer.
    return fBuffer->Text().data();
}

int32 BTextView::TextLength() const
{
    return fBuffer->Length();
}

// The buffer needs room for length + 1 bytes, as a NUL is added. Offset and length are cut to the
// text: asking for 10 bytes from 7 in a text of 12 gives 5.
void BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
    if (buffer == nullptr)
        return;
    offset = fBuffer->Clamp(offset);
    length = std::clamp(length, 0, fBuffer->Length() - offset);
    std::string bytes = fBuffer->Substring(offset, offset + length);
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[length] = '\0';
}

uint8 BTextView::ByteAt(int32 offset) const
{
    return uint8(fBuffer->ByteAt(offset));
}

void BTextView::TextChanged()
{
    // An edit brings the caret back into its visible phase, so it does not vanish while someone
    // types. Without a blink runner it stays hidden.
    fCaretShown = fBlinkRunner != nullptr;
    UpdateScrollBars();
}

// The bars' ranges follow the text's height and the text rectangle's width.
void BTextView::UpdateScrollBars()
{
    BRect bounds = Bounds();
    float rowHeight = fLayout->RowHeight();
    if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
        // With 300 units of content and 100 visible, the range is 0 to 200 and the proportion one
        // third. Content that fits gives an empty range and a proportion of 1. A page step leaves
        // one row in common with the page before.
        float content = fTextRect.top + float(CountLines()) * rowHeight;
        float visible = bounds.Height() + 1;
        bar->SetRange(0, std::max(0.0f, content - visible));
        bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1.0f);
        bar->SetSteps(rowHeight, std::max(rowHeight, visible - rowHeight));
    }
    if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
        float content = fTextRect.right + 1;
        float visible = bounds.Width() + 1;
        bar->SetRange(0, std::max(0.0f, content - visible));
        bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1.0f);
        bar->SetSteps(rowHeight, std::max(rowHeight, visible - rowHeight));
    }
}

// Paragraphs, lines and points.

int32 BTextView::CountParagraphs() const
{
    return fBuffer->CountParagraphs();
}

int32 BTextView::ParagraphAt(int32 offset) const
{
    return fBuffer->ParagraphOf(fBuffer->Clamp(offset));
}

int32 BTextView::ParagraphStart(int32 paragraph) const
{
    return fBuffer->ParagraphStart(paragraph);
}

int32 BTextView::CountLines() const
{
    return fLayout->CountRows();
}

int32 BTextView::CurrentLine() const
{
    return LineAt(fSelStart);
}

void BTextView::GoToLine(int32 line)
{
    int32 offset = OffsetAt(line);
    Select(offset, offset);
}

int32 BTextView::LineAt(int32 offset) const
{
    // Lines here are rows of the layout, so a wrapped paragraph counts as several of them;
    // ParagraphAt counts by line breaks instead.
    return fLayout->RowOf(fBuffer->CharStart(offset));
}

int32 BTextView::LineAt(BPoint point) const
{
    return fLayout->RowAtY(point.y - fTextRect.top);
}

// Gives the top left corner of the character in view coordinates. All rows share one height, so
// with a text rectangle at top 4 and rows of 15, row 2 starts at 34.
BPoint BTextView::PointAt(int32 offset, float* height) const
{
    offset = fBuffer->CharStart(offset);
    if (height != nullptr)
        *height = fLayout->RowHeight();
    return BPoint(fTextRect.left + fLayout->XOf(offset),
        fTextRect.top + float(fLayout->RowOf(offset)) * fLayout->RowHeight());
}

int32 BTextView::OffsetAt(BPoint point) const
{
    // Points above the text give its start and points below the last row its end, so a drag out of
    // the view at the top or bottom still yields a valid offset.
    if (point.y < fTextRect.top)
        return 0;
    if (point.y >= fTextRect.top + float(CountLines()) * fLayout->RowHeight())
        return fBuffer->Length();
    return fLayout->OffsetAtX(LineAt(point), point.x - fTextRect.left);
}

int32 BTextView::OffsetAt(int32 line) const
{
    if (line < 0)
        return 0;
    if (line >= CountLines())
        return fBuffer->Length();
    return fLayout->RowStart(line);
}

float BTextView::LineHeight(int32) const
{
    return fLayout->RowHeight();
}

float BTextView::LineWidth(int32 line) const
{
    return line >= 0 && line < CountLines() ? fLayout->RowWidth(line) : 0;
}

float BTextView::TextHeight(int32 startLine, int32 endLine) const
{
    startLine = std::max(startLine, 0);
    endLine = std::min(endLine, CountLines() - 1);
    return endLine >= startLine ? float(endLine - startLine + 1) * fLayout->RowHeight() : 0;
}

// Selection and scrolling.

void BTextView::Select(int32 start, int32 finish)
{
    if (finish < start)
        std::swap(start, finish);
    SetSelection(fBuffer->CharStart(start), fBuffer->CharEnd(finish));
}

void BTextView::SelectAll()
{
    Select(0, fBuffer->Length());
}

void BTextView::GetSelection(int32* start, int32* finish) const
{
    if (start != nullptr)
        *start = fSelStart;
    if (finish != nullptr)
        *finish = fSelEnd;
}

// Expects start <= finish, with both already valid offsets, and makes start the anchor. Callers
// whose anchor is the far end, such as MoveCaret and ExtendTracking, must set fAnchor again
// afterwards.
void BTextView::SetSelection(int32 start, int32 finish, bool keepGoal)
{
    if (!keepGoal)
        fGoalX = -1;
    // The old range and caret are invalidated before the fields change and the new ones after,
    // since the caret's rectangle is worked out from fSelStart. Without the first pair the old
    // highlight would stay on screen.
    InvalidateRange(fSelStart, fSelEnd);
    InvalidateCaret();
    bool changed = start != fSelStart || finish != fSelEnd;
    fSelStart = start;
    fSelEnd = finish;
    fAnchor = start;
    fCaretShown = fBlinkRunner != nullptr;
    InvalidateRange(fSelStart, fSelEnd);
    InvalidateCaret();
    // What the user selects is offered for a middle-button paste elsewhere.
    if (changed && fSelStart < fSelEnd && fSelectable && Window() != nullptr)
        kit::clipboard_store::OfferSelection(std::string(Text() + fSelStart, size_t(fSelEnd - fSelStart)));
}

// Vertically the view moves just far enough: with bounds from 0 to 99 and a row from 95 to 109 it
// scrolls to 10. Sideways it jumps, so typing past the edge does not scroll at each character: a
// caret at 250 in a view 200 wide scrolls to 151, near the middle.
void BTextView::ScrollToOffset(int32 offset)
{
    BRect bounds = Bounds();
    BPoint point = PointAt(offset);
    float bottom = point.y + fLayout->RowHeight() - 1;
    BPoint to = bounds.LeftTop();
    if (point.y < bounds.top)
        to.y = point.y;
    else if (bottom > bounds.bottom)
        to.y = bottom - bounds.Height();
    if (point.x < bounds.left)
        to.x = std::max(0.0f, point.x - bounds.Width() / 2);
    else if (point.x + 1 > bounds.right)
        to.x = point.x + 1 - bounds.Width() / 2;
    to.y = std::max(to.y, 0.0f);
    if (to != bounds.LeftTop())
        ScrollTo(to);
}

void BTextView::ScrollToSelection()
{
    // The caret is the end of the selection that is not the anchor, so a selection extended
    // backwards scrolls to its start.
    int32 caret = fAnchor == fSelStart ? fSelEnd : fSelStart;
    ScrollToOffset(caret);
}

// The clipboard and undo.

void BTextView::Cut(BClipboard* clipboard)
{
    if (!fEditable || fSelStart == fSelEnd)
        return;
    // Copying comes first, because Replace removes the text and collapses the selection.
    Copy(clipboard);
    Replace(fSelStart, fSelEnd, "", 0, kit::UndoKind::Cut);
}

void BTextView::Copy(BClipboard* clipboard)
{
    if (clipboard == nullptr || fSelStart == fSelEnd || !clipboard->Lock())
        return;
    clipboard->Clear();
    std::string selected = fBuffer->Substring(fSelStart, fSelEnd);
    clipboard->Data()->AddData(kTextType, B_MIME_TYPE, selected.data(), ssize_t(selected.size()));
    clipboard->Commit();
    clipboard->Unlock();
}

void BTextView::Paste(BClipboard* clipboard)
{
    if (!fEditable || clipboard == nullptr || !clipboard->Lock())
        return;
    const char* text = nullptr;
    ssize_t length = 0;
    std::string pasted;
    // The bytes are copied while the lock is held; after Unlock the clipboard's message may change
    // under the pointer.
    if (find_text(clipboard->Data(), &text, &length))
        pasted.assign(text, size_t(length));
    clipboard->Unlock();
    // A NUL would end the text early in every caller of Text().
    pasted.erase(std::find(pasted.begin(), pasted.end(), '\0'), pasted.end());
    // An empty paste stops here, so it does not delete the selection.
    if (!pasted.empty())
        Replace(fSelStart, fSelEnd, pasted.data(), int32(pasted.size()), kit::UndoKind::Paste);
}

void BTextView::Clear()
{
    if (fEditable && fSelStart != fSelEnd)
        Replace(fSelStart, fSelEnd, "", 0, kit::UndoKind::Clear);
}

bool BTextView::AcceptsPaste(BClipboard* clipboard)
{
    if (!fEditable || clipboard == nullptr || !clipboard->Lock())
        return false;
    const char* text = nullptr;
    ssize_t length = 0;
    bool accepts = find_text(clipboard->Data(), &text, &length);
    clipboard->Unlock();
    return accepts;
}

// Also serves as redo: the history hands back the change to make now, and IsRedo tells in advance
// which way the next call goes.
void BTextView::Undo(BClipboard*)
{
    if (!fEditable || !fUndo->CanUndo())
        return;
    kit::TextChange change = fUndo->Revert();
    EditGroup edit(*this);
    // In the change handed back, "removed" is the text now lying at the offset and "inserted" is
    // what takes its place. What comes back is left selected.
    int32 removedEnd = change.offset + int32(change.removed.size());
    if (removedEnd > change.offset)
        DeleteText(change.offset, removedEnd);
    if (!change.inserted.empty())
        InsertText(change.inserted.data(), int32(change.inserted.size()), change.offset, nullptr);
    SetSelection(change.offset, change.offset + int32(change.inserted.size()));
    ScrollToSelection();
}

undo_state BTextView::UndoState(bool* isRedo) const
{
    if (isRedo != nullptr)
        *isRedo = fUndo->IsRedo();
    if (!fUndo->CanUndo())
        return B_UNDO_UNAVAILABLE;
    switch (fUndo->Kind()) {
    case kit::UndoKind::Cut: return B_UNDO_CUT;
    case kit::UndoKind::Paste: return B_UNDO_PASTE;
    case kit::UndoKind::Drop: return B_UNDO_DROP;
    case kit::UndoKind::Clear: return B_UNDO_CLEAR;
    default: return B_UNDO_TYPING;
    }
}

// Style and shape.

void BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
    // Works on a copy, so that only the properties named by mode are taken over and the costly
    // layout is redone only if the font really differs. A new colour needs just the redraw.
    BFont changed = fLayout->Font();
    if (font != nullptr)
        changed.CopyProperties(*font, mode);
    if (color != nullptr)
        fTextColor = *color;
    if (changed != fLayout->Font()) {
        BView::SetFont(&changed);
        fLayout->SetFont(changed);
        Relayout();
    }
    Invalidate();
}

void BTextView::SetFontAndColor(int32, int32, const BFont* font, uint32 mode, const rgb_color* color)
{
    SetFontAndColor(font, mode, color);
}

void BTextView::GetFontAndColor(int32, BFont* font, rgb_color* color) const
{
    if (font != nullptr)
        *font = fLayout->Font();
    if (color != nullptr)
        *color = fTextColor;
}

void BTextView::SetRunArray(int32, int32, const text_run_array* runs)
{
    if (runs != nullptr && runs->count > 0)
        SetFontAndColor(&runs->runs[0].font, B_FONT_ALL, &runs->runs[0].color);
}

// The whole text is described by a single run, whatever range is asked for. The caller owns the
// array and gives it back through FreeRunArray.
text_run_array* BTextView::RunArray(int32, int32, int32* length) const
{
    text_run_array* runs = AllocRunArray(1, length);
    runs->runs[0].font = fLayout->Font();
    runs->runs[0].color = fTextColor;
    return runs;
}

text_run_array* BTextView::AllocRunArray(int32 count, int32* size)
{
    count = std::max(count, 1);
    // The structure already holds one run, so three runs need its size plus two more. A count
    // below 1 is raised to 1.
    size_t bytes = sizeof(text_run_array) + sizeof(text_run) * size_t(count - 1);
    auto* runs = static_cast<text_run_array*>(::operator new(bytes));
    runs->count = count;
    // The memory is raw, so each run, with the font inside it, has to be constructed in place
    // before anyone assigns to it.
    for (int32 i = 0; i < count; i++)
        new (runs->runs + i) text_run{0, BFont(), make_color(0, 0, 0)};
    if (size != nullptr)
        *size = int32(bytes);
    return runs;
}

void BTextView::FreeRunArray(text_run_array* runs)
{
    if (runs == nullptr)
        return;
    // Undoes AllocRunArray step by step: each run is destroyed, then the raw block is released. It
    // goes by count, which must therefore still be the allocated number.
    for (int32 i = 0; i < runs->count; i++)
        (runs->runs + i)->~text_run();
    ::operator delete(runs);
}

void BTextView::SetTextRect(BRect rect)
{
    // Only a new width can change where lines break, and only with wrapping on. Moving the
    // rectangle or changing its height leaves the layout as it is.
    bool rewrap = rect.Width() != fTextRect.Width();
    fTextRect = rect;
    if (rewrap && fWordWrap)
        Relayout();
    UpdateScrollBars();
    Invalidate();
}

void BTextView::SetTabWidth(float width)
{
    fLayout->SetTabWidth(width);
    Relayout();
}

float BTextView::TabWidth() const
{
    return fLayout->TabWidth();
}

void BTextView::SetWordWrap(bool wrap)
{
    if (wrap == fWordWrap)
        return;
    fWordWrap = wrap;
    Relayout();
}

void BTextView::MakeEditable(bool editable)
{
    fEditable = editable;
    InvalidateCaret();
}

void BTextView::MakeSelectable(bool selectable)
{
    fSelectable = selectable;
    // A view that is not selectable keeps no selection, so the current one shrinks to a caret at
    // its start.
    if (!selectable)
        SetSelection(fSelStart, fSelStart);
}

void BTextView::Relayout()
{
    // The wrap setting has to reach the layout before Rebuild, which breaks the lines by it.
    fLayout->SetWrap(fWordWrap, fTextRect.Width());
    fLayout->Rebuild();
    UpdateScrollBars();
    Invalidate();
}

// Drawing.

void BTextView::Draw(BRect updateRect)
{
    // A bar may have been put beside the view since the text last changed.
    UpdateScrollBars();
    float rowHeight = fLayout->RowHeight();
    int32 first = fLayout->RowAtY(updateRect.top - fTextRect.top);
    int32 last = fLayout->RowAtY(updateRect.bottom - fTextRect.top);
    for (int32 row = first; row <= last && row < CountLines(); row++) {
        float top = fTextRect.top + float(row) * rowHeight;
        if (top > updateRect.bottom)
            break;
        // The highlight is filled before the row's text is drawn; the other way round it would
        // cover the glyphs.
        DrawSelection(row, top);
        DrawRow(row, top + fLayout->Ascent(), updateRect);
    }
    if (fCaretShown && IsFocus() && fEditable && fSelStart == fSelEnd) {
        SetHighColor(fTextColor);
        FillRect(CaretRect());
    }
}

void BTextView::DrawRow(int32 row, float baselineY, BRect updateRect)
{
    SetHighColor(fTextColor);
    // The update rectangle is turned into the layout's coordinates, so that long rows yield only
    // the pieces that need drawing.
    const float left = updateRect.left - fTextRect.left, right = updateRect.right - fTextRect.left;
    for (const kit::TextLayout::Piece& piece : fLayout->Pieces(row, left, right))
        DrawString(piece.shown.c_str(), int32(piece.shown.size()),
            BPoint(fTextRect.left + piece.x, baselineY));
}

void BTextView::DrawSelection(int32 row, float top)
{
    if (fSelStart == fSelEnd)
        return;
    int32 start = fLayout->RowStart(row), end = fLayout->RowEnd(row);
    bool endsParagraph = fBuffer->ByteAt(end) == '\n';
    // A row that ends its paragraph also owns the line break. With a row from 10 to 20 and a break
    // at 20, reach is 21, so a selection from 20 to 25 still marks this row. On a wrapped row
    // reach is 20, and that selection belongs to the next row alone.
    int32 reach = endsParagraph ? end + 1 : end;
    if (fSelEnd <= start || fSelStart >= reach || (fSelStart >= end && !endsParagraph))
        return;
    float left = fSelStart <= start ? 0 : fLayout->XOf(fSelStart);
    float right = fSelEnd >= reach || fSelEnd > end ? fLayout->RowWidth(row) : fLayout->XOf(fSelEnd);
    // A selected line break has no glyph, so a strip one space wide, at least 2 units, stands for
    // it and makes selected empty lines visible.
    if (fSelEnd > end && endsParagraph)
        right += std::max(2.0f, fLayout->Font().StringWidth(" "));
    bool active = IsFocus() && Window() != nullptr && Window()->IsActive();
    SetHighColor(active ? kFocusHighlight : kIdleHighlight);
    FillRect(BRect(fTextRect.left + left, top, fTextRect.left + right - 1,
        top + fLayout->RowHeight() - 1));
}

BRect BTextView::CaretRect() const
{
    BPoint point = PointAt(fSelStart);
    // Rectangles include their right and bottom edges, so equal left and right make a caret one
    // unit wide, and a row of 15 starting at 30 ends at 44.
    return BRect(point.x, point.y, point.x, point.y + fLayout->RowHeight() - 1);
}

void BTextView::InvalidateCaret()
{
    if (Window() != nullptr)
        Invalidate(CaretRect().InsetByCopy(-1, 0));
}

void BTextView::InvalidateRange(int32 from, int32 to)
{
    if (Window() == nullptr)
        return;
    // Whole rows are invalidated over the full width of the view, so the selection's ends need no
    // measuring.
    int32 first = LineAt(from), last = LineAt(to);
    float top = fTextRect.top + float(first) * fLayout->RowHeight();
    // A range that reaches the end of the text is extended to the view's bottom, which also clears
    // rows that are no longer there after a deletion.
    float bottom = to >= fBuffer->Length() ? Bounds().bottom
                                            : fTextRect.top + float(last + 1) * fLayout->RowHeight();
    BRect bounds = Bounds();
    Invalidate(BRect(bounds.left, top, bounds.right, std::max(bottom, top)));
}

// The caret's blinking, while the view has the focus.

void BTextView::StartBlinking()
{
    if (Window() == nullptr)
        return;
    // A runner already at work is kept, so a repeated call, as when a focused view is attached,
    // only makes the caret visible again.
    if (fBlinkRunner == nullptr) {
        BMessage blink(kBlink);
        fBlinkRunner = std::make_unique<BMessageRunner>(BMessenger(this), &blink, kBlinkInterval);
    }
    fCaretShown = true;
    InvalidateCaret();
}

void BTextView::StopBlinking()
{
    fBlinkRunner.reset();
    fCaretShown = false;
    InvalidateCaret();
}

void BTextView::Blink()
{
    // A tick already on its way can arrive after the focus has gone; it must not bring the caret
    // back.
    if (!IsFocus()) {
        StopBlinking();
        return;
    }
    fCaretShown = !fCaretShown;
    InvalidateCaret();
}

void BTextView::AttachedToWindow()
{
    BView::AttachedToWindow();
    if (IsFocus())
        StartBlinking();
}

void BTextView::DetachedFromWindow()
{
    // The runners send to this view and are stopped when it leaves its window. A drag in progress
    // ends too, since its MouseUp may not come.
    fBlinkRunner.reset();
    fScrollRunner.reset();
    fTracking = false;
    BView::DetachedFromWindow();
}

void BTextView::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    // Asks the view whether it has the focus now instead of going by the argument, so the blinking
    // follows what the base class really did.
    if (IsFocus())
        StartBlinking();
    else
        StopBlinking();
    // The highlight's colour depends on the focus, so the selection is redrawn even though its
    // range is unchanged.
    InvalidateRange(fSelStart, fSelEnd);
}

void BTextView::WindowActivated(bool active)
{
    BView::WindowActivated(active);
    InvalidateRange(fSelStart, fSelEnd);
}

void BTextView::FrameResized(float width, float height)
{
    // The text rectangle stays as it was, so lines do not wrap anew on a resize. An owner that
    // wants that calls SetTextRect.
    BView::FrameResized(width, height);
    UpdateScrollBars();
    Invalidate();
}

// Keys.

uint32 BTextView::HeldModifiers() const
{
    // The message being handled tells which modifiers were down when the key or button was
    // pressed. The keyboard's present state is used only without such a message, as it may have
    // changed since.
    int32 held = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr
        && Window()->CurrentMessage()->FindInt32("modifiers", &held) == B_OK)
        return uint32(held);
    return modifiers();
}

void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
    if (!fSelectable && !fEditable)
        return;
    uint32 held = HeldModifiers();
    // Characters of several bytes get key 0 and so match no movement or control key.
    uint32 key = numBytes == 1 ? uint8(bytes[0]) : 0;
    // Movement comes before the Command test below, because Command with an arrow, Home or End is
    // movement too, by word or over the whole text.
    if (numBytes == 1 && HandleMovementKey(key, held))
        return;
    if ((held & B_COMMAND_KEY) != 0) {
        int32 raw = 0;
        if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
            Window()->CurrentMessage()->FindInt32("raw_char", &raw);
        // Undo flips between undoing and redoing, so the redo keys call it only when its next step
        // is a redo; otherwise they would undo.
        bool redo = raw == 'y' || (raw == 'z' && (held & B_SHIFT_KEY) != 0);
        if (redo && fUndo->IsRedo())
            Undo(be_clipboard);
        return;
    }
    // A view that cannot be edited leaves Tab to move the focus on.
    if (!fEditable || !HandleEditingKey(key, held, bytes, numBytes))
        BView::KeyDown(bytes, numBytes);
}

bool BTextView::HandleMovementKey(uint32 key, uint32 held)
{
    bool extend = (held & B_SHIFT_KEY) != 0, byWord = (held & B_COMMAND_KEY) != 0;
    int32 caret = fAnchor == fSelStart ? fSelEnd : fSelStart;
    // A page is the number of full rows in view less one, which leaves a row for orientation: a
    // height of 100 with rows of 15 gives 6 - 1 = 5. In a very low view it is still 1.
    int32 pageRows = std::max(1, int32(Bounds().Height() / fLayout->RowHeight()) - 1);
    switch (key) {
    case B_LEFT_ARROW:
        // Without Shift, an arrow first collapses a selection to the end it points to and moves no
        // further.
        if (!extend && fSelStart != fSelEnd)
            MoveCaret(fSelStart, false);
        else
            MoveCaret(byWord ? fBuffer->PreviousWordStart(caret) : fBuffer->PreviousChar(caret), extend);
        return true;
    case B_RIGHT_ARROW:
        if (!extend && fSelStart != fSelEnd)
            MoveCaret(fSelEnd, false);
        else
            MoveCaret(byWord ? fBuffer->NextWordEnd(caret) : fBuffer->NextChar(caret), extend);
        return true;
    case B_UP_ARROW:
        MoveCaret(VerticalTarget(-1), extend, true);
        return true;
    case B_DOWN_ARROW:
        MoveCaret(VerticalTarget(1), extend, true);
        return true;
    case B_PAGE_UP:
        // The view is scrolled by the page first, so the caret keeps its place on screen, and by
        // no more than what lies above, so the top does not go below 0.
        ScrollBy(0, -std::min(Bounds().top, float(pageRows) * fLayout->RowHeight()));
        MoveCaret(VerticalTarget(-pageRows), extend, true);
        return true;
    case B_PAGE_DOWN:
        ScrollBy(0, float(pageRows) * fLayout->RowHeight());
        MoveCaret(VerticalTarget(pageRows), extend, true);
        return true;
    case B_HOME:
        MoveCaret(byWord ? 0 : fLayout->RowStart(LineAt(caret)), extend);
        return true;
    case B_END:
        MoveCaret(byWord ? fBuffer->Length() : fLayout->RowCaretEnd(LineAt(caret)), extend);
        return true;
    default:
        return false;
    }
}

int32 BTextView::VerticalTarget(int32 rows) const
{
    int32 caret = fAnchor == fSelStart ? fSelEnd : fSelStart;
    int32 target = LineAt(caret) + rows;
    // Going up from the first row leads to the start of the text, and down from the last row to
    // its end.
    if (target < 0)
        return 0;
    if (target >= CountLines())
        return fBuffer->Length();
    // The goal column outlives short rows: from x 80 down through a row only 30 wide, the next
    // long row is entered at 80 again.
    float x = fGoalX >= 0 ? fGoalX : fLayout->XOf(caret);
    return fLayout->OffsetAtX(target, x);
}

void BTextView::MoveCaret(int32 offset, bool extend, bool keepGoal)
{
    // The first vertical step fixes the goal at the old caret's column, so this must happen before
    // the selection changes. Any move without keepGoal clears it in SetSelection.
    if (keepGoal && fGoalX < 0) {
        int32 caret = fAnchor == fSelStart ? fSelEnd : fSelStart;
        fGoalX = fLayout->XOf(caret);
    }
    float goal = fGoalX;
    // When extending, the anchor stays: from anchor 5 to offset 2 selects 2 to 5. SetSelection
    // then makes 2 the anchor, which is why 5 is put back below.
    int32 anchor = extend ? fAnchor : offset;
    SetSelection(std::min(anchor, offset), std::max(anchor, offset), keepGoal);
    fAnchor = anchor;
    if (keepGoal)
        fGoalX = goal;
    ScrollToOffset(offset);
}

bool BTextView::HandleEditingKey(uint32 key, uint32 held, const char* bytes, int32 numBytes)
{
    int32 from = fSelStart, to = fSelEnd;
    bool byWord = (held & B_COMMAND_KEY) != 0;
    switch (key) {
    case B_BACKSPACE:
        if (from == to)
            from = byWord ? fBuffer->PreviousWordStart(from) : fBuffer->PreviousChar(from);
        Replace(from, to, "", 0, kit::UndoKind::Typing);
        return true;
    case B_DELETE:
        if (from == to)
            to = byWord ? fBuffer->NextWordEnd(to) : fBuffer->NextChar(to);
        Replace(from, to, "", 0, kit::UndoKind::Typing);
        return true;
    case B_ENTER:
        Replace(from, to, "\n", 1, kit::UndoKind::Typing);
        return true;
    case B_TAB:
        Replace(from, to, "\t", 1, kit::UndoKind::Typing);
        return true;
    default:
        break;
    }
    // Other control keys (Escape, Insert, function keys) type nothing.
    if (numBytes <= 0 || (numBytes == 1 && (key < 0x20 || key == 0x7f)))
        return false;
    // A character of several bytes also arrives here, since the test above looks for control codes
    // in single bytes only. A selection is replaced by what is typed.
    Replace(from, to, bytes, numBytes, kit::UndoKind::Typing);
    return true;
}

// The pointer.

void BTextView::MouseDown(BPoint where)
{
    if (!fSelectable)
        return;
    // The focus is taken before the click sets its selection, so whatever a subclass selects on
    // gaining the focus does not override the click.
    if (!IsFocus())
        MakeFocus(true);
    int32 clicks = 1;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
    int32 offset = OffsetAt(where);
    fTrackGranularity = clicks >= 3   ? Granularity::Line
                        : clicks == 2 ? Granularity::Word
                                      : Granularity::Character;
    if (clicks == 1 && (HeldModifiers() & B_SHIFT_KEY) != 0) {
        // A Shift click extends from the existing anchor, and a drag that follows pivots on that
        // same point.
        fTrackStart = fTrackEnd = fAnchor;
        MoveCaret(offset, true);
    } else {
        fTrackStart = fTrackEnd = offset;
        if (fTrackGranularity == Granularity::Word) {
            fBuffer->FindWord(offset, &fTrackStart, &fTrackEnd);
        } else if (fTrackGranularity == Granularity::Line) {
            int32 paragraph = fBuffer->ParagraphOf(offset);
            fTrackStart = fBuffer->ParagraphStart(paragraph);
            // The line break is included by the + 1, so removing a triple-clicked line leaves no
            // empty one. The last paragraph has no break, hence the limit.
            fTrackEnd = std::min(fBuffer->ParagraphEnd(paragraph) + 1, fBuffer->Length());
        }
        SetSelection(fTrackStart, fTrackEnd);
    }
    fTracking = true;
    // Asks for pointer events outside the view as well, so that the drag goes on there and its
    // release is noticed.
    SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
}

void BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fTracking)
        return;
    ExtendTracking(where);
    // A pointer resting outside sends no further moves, so a timer takes over the extending until
    // it returns or the button is released.
    if (!Bounds().Contains(where) && fScrollRunner == nullptr) {
        BMessage tick(kAutoScroll);
        fScrollRunner = std::make_unique<BMessageRunner>(BMessenger(this), &tick, kAutoScrollInterval);
    }
}

void BTextView::MouseUp(BPoint)
{
    fTracking = false;
    fScrollRunner.reset();
}

void BTextView::ExtendTracking(BPoint where)
{
    int32 offset = OffsetAt(where);
    int32 from = offset, to = offset;
    if (fTrackGranularity == Granularity::Word) {
        fBuffer->FindWord(offset, &from, &to);
    } else if (fTrackGranularity == Granularity::Line) {
        int32 paragraph = fBuffer->ParagraphOf(offset);
        from = fBuffer->ParagraphStart(paragraph);
        to = std::min(fBuffer->ParagraphEnd(paragraph) + 1, fBuffer->Length());
    }
    int32 anchor, caret;
    // The unit first clicked stays selected whichever way the drag goes. With a word from 10 to
    // 15, dragging back to a word from 3 to 7 selects 3 to 15 with the anchor at 15, and on to one
    // from 20 to 24 selects 10 to 24 with the anchor at 10.
    if (from < fTrackStart) {
        anchor = fTrackEnd;
        caret = from;
    } else {
        anchor = fTrackStart;
        caret = std::max(to, fTrackEnd);
    }
    if (fTrackGranularity == Granularity::Character && from >= fTrackStart)
        caret = offset;
    SetSelection(std::min(anchor, caret), std::max(anchor, caret));
    // SetSelection made the lower end the anchor; a backward drag needs the upper one, or later
    // Shift moves would extend the wrong end.
    fAnchor = anchor;
    ScrollToOffset(caret);
}

void BTextView::AutoScroll()
{
    BPoint where;
    uint32 buttons = 0;
    // Reads the pointer as it is now, without taking events from the queue. A missed release is
    // noticed here by the buttons being up.
    GetMouse(&where, &buttons, false);
    if (!fTracking || buttons == 0) {
        fScrollRunner.reset();
        return;
    }
    if (Bounds().Contains(where)) {
        // Back inside, ordinary moves are enough; MouseMoved starts the runner again if the
        // pointer leaves once more.
        fScrollRunner.reset();
        return;
    }
    // Each scroll shifts the view's coordinates under the resting pointer, so the next tick finds
    // an offset further on and the scrolling continues.
    ExtendTracking(where);
}

// Messages: editing commands and drops.

void BTextView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kBlink: Blink(); return;
    case kAutoScroll: AutoScroll(); return;
    case B_CUT: Cut(be_clipboard); return;
    case B_COPY: Copy(be_clipboard); return;
    case B_PASTE: Paste(be_clipboard); return;
    case B_SELECT_ALL:
        if (fSelectable)
            SelectAll();
        return;
    case B_UNDO: Undo(be_clipboard); return;
    default: break;
    }
    const char* text = nullptr;
    ssize_t length = 0;
    // Only a drop that carries text, on an editable view, is taken here; other messages go to the
    // base class.
    if (message->WasDropped() && fEditable && find_text(message, &text, &length)) {
        InsertDropped(message);
        return;
    }
    BView::MessageReceived(message);
}

// The caller has already found text in the message, so the result of find_text is not tested
// again.
void BTextView::InsertDropped(BMessage* message)
{
    const char* text = nullptr;
    ssize_t length = 0;
    find_text(message, &text, &length);
    std::string dropped(text, size_t(length));
    // Cut at the first NUL for the same reason as in Paste.
    dropped.erase(std::find(dropped.begin(), dropped.end(), '\0'), dropped.end());
    // The drop point is in screen coordinates and must be converted before it can be matched to
    // the text.
    int32 offset = OffsetAt(ConvertFromScreen(message->DropPoint()));
    Replace(offset, offset, dropped.data(), int32(dropped.size()), kit::UndoKind::Drop);
    // Replace leaves a caret behind the new text; selecting the text shows where it landed.
    Select(offset, offset + int32(dropped.size()));
}
