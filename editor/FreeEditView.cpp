/*
 * Shows the shared document as plain editable text and keeps the two in step line by line. Keys,
 * cuts, pastes and drops run between BeginAction and EndAction, reach the InsertText and
 * DeleteText overrides, and go to the document through Changed as replaced lines. Changes made
 * elsewhere come back through LinesReplaced, which rewrites just those paragraphs or reloads
 * everything. fMirroring is set during either transfer so that neither is taken for a new edit,
 * and the fRun fields decide which keystrokes share one run number.
 */
#include "editor/FreeEditView.h"

#include <algorithm>
#include <cstring>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Font.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "editor/EditViewAppearance.h"
#include "editor/LyricsDocument.h"
#include "framework/LLT.h"
#include "core/Language.h"

namespace {

// Keys typed after a pause this long start a new step to undo.
constexpr bigtime_t kTypingPause = 2000000;
// Room after the text for the first keys typed, so that they do not move it.
constexpr size_t kTypingRoom = 4096;

} // namespace

// Without a document given, the view makes and owns one. fDocument is initialised from
// fOwnDocument, so the class has to declare fOwnDocument first.
TFreeEditView::TFreeEditView(BRect frame, TLyricsDocument* document)
    : BTextView(frame, "FreeEditView", BRect(0, 0, frame.Width(), frame.Height()), B_FOLLOW_ALL,
          B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS),
      fOwnDocument(document == nullptr ? std::make_unique<TLyricsDocument>() : nullptr),
      fDocument(document == nullptr ? fOwnDocument.get() : document)
{
    fDocument->AddClient(this);
}

TFreeEditView::~TFreeEditView()
{
    fDocument->RemoveClient(this);
}

status_t TFreeEditView::SetMode(long)
{
    return B_OK;
}

status_t TFreeEditView::SetLines(const std::list<std::string>& lines)
{
    fDocument->ReplaceAll(lines);
    return B_OK;
}

void TFreeEditView::GetLines(std::list<std::string>* lines) const
{
    fDocument->GetLines(lines);
}

status_t TFreeEditView::SetModified(bool modified)
{
    fDocument->SetModified(modified);
    return B_OK;
}

bool TFreeEditView::IsModified() const
{
    return fDocument->IsModified();
}

status_t TFreeEditView::SetCurLine(long line)
{
    int32 offset = line >= 0 && line < CountParagraphs() ? ParagraphStart(int32(line))
                                                          : (line < 0 ? 0 : TextLength());
    Select(offset, offset);
    ScrollToSelection();
    return B_OK;
}

long TFreeEditView::CurLine()
{
    int32 start = 0, finish = 0;
    GetSelection(&start, &finish);
    return ParagraphAt(start);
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
    fDocument->Load(TLineVector());
    return B_OK;
}

void TFreeEditView::AttachedToWindow()
{
    BTextView::AttachedToWindow();
    // The look first, so that the text is laid out once, in its font.
    SetAppearance();
    ShowDocument();
}

void TFreeEditView::DetachedFromWindow()
{
    // The document stays; a view that is not shown needs no text for it.
    fMirroring = true;
    // The flag keeps this emptying from reaching the document as a deletion by the user.
    SetText("");
    fMirroring = false;
    BTextView::DetachedFromWindow();
}

void TFreeEditView::KeyDown(const char* bytes, int32 numBytes)
{
    if (IsMovementKey(bytes, numBytes)) {
        // No caret offset equals -1, so the next key typed starts a new run.
        fRunCaret = -1;
        BTextView::KeyDown(bytes, numBytes);
        return;
    }
    int32 held = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("modifiers", &held);
    // Command keys type nothing; undoing and redoing is the document's.
    if ((held & B_COMMAND_KEY) == 0) {
        bool deleting = numBytes == 1 && (bytes[0] == B_BACKSPACE || bytes[0] == B_DELETE);
        BeginAction(deleting ? TStepKind::Deleting : TStepKind::Typing);
        BTextView::KeyDown(bytes, numBytes);
        EndAction();
    }
    // Every key but a movement key counts as an edit, whether or not it
    // changed the text.
    fDocument->SetModified(true);
}

void TFreeEditView::MouseDown(BPoint where)
{
    fRunCaret = -1;
    BTextView::MouseDown(where);
}

void TFreeEditView::MessageReceived(BMessage* message)
{
    TStepKind kind = TStepKind::Typing;
    if (message->what == B_CUT)
        kind = TStepKind::Cut;
    else if (message->what == B_PASTE)
        kind = TStepKind::Paste;
    else if (message->WasDropped())
        kind = TStepKind::Drop;
    else {
        BTextView::MessageReceived(message);
        return;
    }
    // For these kinds BeginAction always starts a new run, so each cut, paste or drop is kept
    // apart from the typing before it.
    BeginAction(kind);
    BTextView::MessageReceived(message);
    EndAction();
    fRunCaret = -1;
}

void TFreeEditView::FrameResized(float width, float height)
{
    BTextView::FrameResized(width, height);
    SetTextRect(BRect(0, 0, width, height));
}

void TFreeEditView::Undo(BClipboard*)
{
    TJournalStep step;
    // The document takes the step back and the text follows through LinesReplaced; only then can
    // the step's line be looked up in the new text.
    if (fDocument->Undo(&step))
        SetCurLine(step.Line());
}

void TFreeEditView::InsertText(const char* text, int32 length, int32 offset,
    const text_run_array* runs)
{
    if (fMirroring || text == nullptr || length <= 0) {
        BTextView::InsertText(text, length, offset, runs);
        return;
    }
    int32 first = ParagraphAt(offset);
    int32 oldLines = CountTextLines(), oldParagraphs = CountParagraphs();
    BTextView::InsertText(text, length, offset, runs);
    Changed(first, std::min(first + 1, oldLines), CountParagraphs() - oldParagraphs + 1);
}

void TFreeEditView::DeleteText(int32 fromOffset, int32 toOffset)
{
    int32 length = TextLength();
    if (fMirroring) {
        BTextView::DeleteText(fromOffset, toOffset);
        return;
    }
    int32 first = ParagraphAt(fromOffset), last = ParagraphAt(toOffset);
    int32 oldLines = CountTextLines(), oldParagraphs = CountParagraphs();
    BTextView::DeleteText(fromOffset, toOffset);
    if (TextLength() == length)
        return;
    Changed(first, std::min(last + 1, oldLines),
        last - first + 1 - (oldParagraphs - CountParagraphs()));
}

void TFreeEditView::Changed(int32 first, int32 oldEnd, int32 newParagraphs)
{
    int32 newEnd = std::min(first + newParagraphs, CountTextLines());
    TLineVector lines;
    for (int32 i = first; i < newEnd; i++)
        lines.push_back(ParagraphText(i));
    fMirroring = true;
    fDocument->Change(fActionKind, first, first, oldEnd - first, std::move(lines), fRun);
    fMirroring = false;
}

void TFreeEditView::BeginAction(TStepKind kind)
{
    int32 start = 0, finish = 0;
    GetSelection(&start, &finish);
    bool typing = kind == TStepKind::Typing || kind == TStepKind::Deleting;
    // Keys share a run while the kind stays the same, nothing is selected, the caret is where the
    // last action left it and less than two seconds have passed. Typing a letter at offset 5
    // leaves the caret at 6; another one there soon after keeps fRun, while one at 3 raises it.
    bool continues = typing && kind == fRunKind && start == finish && start == fRunCaret
        && system_time() - fRunTime < kTypingPause;
    if (!continues)
        fRun++;
    fRunKind = kind;
    fActionKind = kind;
}

void TFreeEditView::EndAction()
{
    int32 start = 0, finish = 0;
    GetSelection(&start, &finish);
    fRunCaret = start == finish ? start : -1;
    fRunTime = system_time();
    fActionKind = TStepKind::Typing;
}

void TFreeEditView::LinesReplaced(int32 first, int32 removed, int32 inserted)
{
    if (fMirroring || Window() == nullptr)
        return;
    fRunCaret = -1;
    // The view still holds the old text here, so this asks whether every old line goes; if so, one
    // reload replaces the piecewise edit.
    if (first == 0 && removed >= CountTextLines()) {
        ShowDocument();
        return;
    }
    int32 paragraphs = CountParagraphs();
    int32 start = first < paragraphs ? ParagraphStart(first) : TextLength();
    int32 end = first + removed < paragraphs ? ParagraphStart(first + removed) : TextLength();
    std::string replacement;
    // The last line may lack a line feed. If the view holds "a" and line "b" is appended, the
    // inserted text is "\nb\n"; without the leading line feed the two would join.
    if (start == TextLength() && start > 0 && Text()[start - 1] != '\n')
        replacement += '\n';
    for (int32 i = first; i < first + inserted; i++) {
        replacement += fDocument->LineAt(i);
        replacement += '\n';
    }
    fMirroring = true;
    Delete(start, end);
    Insert(start, replacement.data(), int32(replacement.size()));
    fMirroring = false;
}

void TFreeEditView::ShowDocument()
{
    // The text is written once, straight where the text view keeps it.
    const TLineStore& lines = fDocument->Lines();
    size_t length = 0;
    for (std::string_view line : lines)
        length += line.size() + 1;
    std::vector<char> text;
    text.reserve(length + kTypingRoom);
    for (std::string_view line : lines) {
        text.insert(text.end(), line.begin(), line.end());
        text.push_back('\n');
    }
    // The spare bytes belong to the buffer but not to the text, which is why length is passed on
    // its own.
    text.resize(length + kTypingRoom);
    fMirroring = true;
    AdoptText(std::move(text), int32(length));
    fMirroring = false;
}

int32 TFreeEditView::CountTextLines() const
{
    int32 length = TextLength();
    // "a\nb\n" has 3 paragraphs but 2 lines; "a\nb" has 2 of both.
    bool endsInLineFeed = length == 0 || Text()[length - 1] == '\n';
    return CountParagraphs() - (endsInLineFeed ? 1 : 0);
}

std::string TFreeEditView::ParagraphText(int32 paragraph) const
{
    int32 start = ParagraphStart(paragraph);
    int32 end = paragraph + 1 < CountParagraphs() ? ParagraphStart(paragraph + 1) - 1 : TextLength();
    return std::string(Text() + start, size_t(end - start));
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
