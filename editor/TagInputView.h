#pragma once

#include <memory>
#include <vector>
#include <interface/ListView.h>

#include "editor/EditViewInterface.h"
#include "editor/LyricsDocumentClient.h"

class Orbeat_FrontEnd;
class TLangText;
class TLyricsDocument;
class TTagInputItem;

// The tag-input modes' view: the document as a list of rows, one per line, on
// which Space stamps the playback position, Delete removes a tag and "+"/"-"
// nudge it, and a paste adds the clipboard's lines. In the word-timing mode the
// same keys time the selected line's words one by one, and the selected row
// shows its words. The text of a line is not edited here. The rows exist while
// the view is in a window; each change of the document reaches them as it is
// made.
class TTagInputView : public TEditViewInterface, public BListView, public TLyricsDocumentClient {
public:
    // The player client is the editor view's, not owned; so is the document,
    // which, when none is given, is the view's own.
    TTagInputView(BRect frame, Orbeat_FrontEnd* player, TLyricsDocument* document = nullptr);
    ~TTagInputView() override;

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

    void ClearLines();
    const TLyricsDocument& Document() const { return *fDocument; }

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MessageReceived(BMessage* message) override;
    void FrameResized(float width, float height) override;

    void LinesReplaced(int32 first, int32 removed, int32 inserted) override;

    // The line being sung, marked apart from the selection; -1 for none.
    void SetSungLine(int32 line);
    int32 SungLine() const { return fSungLine; }

    // Stamps the current line with the song time heard when the key went down
    // at pressed (a system time), and goes on to the next line.
    void InputTagRqtd(bigtime_t pressed);
    void RemoveTagRqtd();
    void IncDecTagRqtd(char direction);
    // Puts the clipboard's text lines below the selected line (after the last
    // with none selected) as one step, and selects the last of them.
    void PasteLinesRqtd();
    void StampWordRqtd();
    void NudgeWordRqtd(char direction);
    void RemoveWordTagsRqtd();

    bool IsWordTiming() const { return fMode == kModeWordTiming; }
    // Where sounds start in the song now playing, for stamps that snap to
    // them; not owned, null for none.
    void SetOnsets(const std::vector<int32>* onsets) { fOnsets = onsets; }

private:
    // The word-timing mode's keys; false for a key it leaves to the list.
    bool WordKeyDown(char key);
    void AddRows(int32 first, int32 count);
    void DeleteRow(TTagInputItem* row);
    // The moment the key being handled went down, as the display saw it.
    bigtime_t PressTime() const;
    void PostStatBarStr(const TLangText& text);

    long fMode = kModeTagInputExt;
    int32 fSungLine = -1;
    Orbeat_FrontEnd* fPlayer;
    std::unique_ptr<TLyricsDocument> fOwnDocument;
    TLyricsDocument* fDocument;
    // The blocks rows made many at a time live in, until the rows all go.
    std::vector<std::unique_ptr<TTagInputItem[]>> fRowBlocks;
    const std::vector<int32>* fOnsets = nullptr;
};
