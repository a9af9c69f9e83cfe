#pragma once

#include <memory>
#include <interface/TextView.h>

#include "editor/EditViewInterface.h"
#include "editor/JournalStep.h"
#include "editor/LyricsDocumentClient.h"

class TLyricsDocument;

// The free-edit mode's view: the document as one editable text, each line
// followed by a line feed. Lines are counted as text lines, never as the
// wrapped lines on screen. Every edit of the text becomes a change of the
// document's lines as it is made; a run of typing is one step to undo, broken
// by a caret moved elsewhere, another kind of key or a pause. The text exists
// while the view is in a window.
class TFreeEditView : public TEditViewInterface, public BTextView, public TLyricsDocumentClient {
public:
    // The document, when none is given, is the view's own.
    explicit TFreeEditView(BRect frame, TLyricsDocument* document = nullptr);
    ~TFreeEditView() override;

    status_t SetMode(long mode) override;
    status_t SetLines(const std::list<std::string>& lines) override;
    void GetLines(std::list<std::string>* lines) const override;
    status_t SetModified(bool modified) override;
    bool IsModified() const override;
    status_t SetCurLine(long line) override;
    long CurLine() override;
    status_t SetAppearance() override;
    std::string StatBarSymbol() const override;
    std::string DefaultStatBarStr() const override;
    status_t Clear() override;

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MouseDown(BPoint where) override;
    void MessageReceived(BMessage* message) override;
    void FrameResized(float width, float height) override;
    // The document's journal takes the text view's own one level.
    void Undo(BClipboard* clipboard) override;

    void LinesReplaced(int32 first, int32 removed, int32 inserted) override;

protected:
    // Paste and drops come in here rather than through KeyDown.
    void InsertText(const char* text, int32 length, int32 offset,
        const text_run_array* runs) override;
    // Cut and drag-moves take text out here.
    void DeleteText(int32 fromOffset, int32 toOffset) override;

private:
    static bool IsMovementKey(const char* bytes, int32 numBytes);
    // Lines the text holds: a final line feed ends the last line, it starts none.
    int32 CountTextLines() const;
    std::string ParagraphText(int32 paragraph) const;
    void ShowDocument();
    // Starts a user action of kind; it continues the open run when the caret
    // is where the run's last edit left it and little time has passed.
    void BeginAction(TStepKind kind);
    void EndAction();
    void Changed(int32 first, int32 oldEnd, int32 newParagraphs);

    std::unique_ptr<TLyricsDocument> fOwnDocument;
    TLyricsDocument* fDocument;
    // The text is being made to show the document, or the document to hold
    // what the text now shows: neither side is to follow the other.
    bool fMirroring = false;
    TStepKind fActionKind = TStepKind::Typing;
    uint32 fRun = 1;
    TStepKind fRunKind = TStepKind::Typing;
    int32 fRunCaret = -1;
    bigtime_t fRunTime = 0;
};
