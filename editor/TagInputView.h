#pragma once

#include <interface/ListView.h>

#include "editor/EditViewInterface.h"

class Orbeat_FrontEnd;
class TLangText;
class TTagInputItem;

// The tag-input modes' view: the document as a list of rows, one per line, on
// which Space stamps the playback position, Delete removes a tag and "+"/"-"
// nudge it. The text of a line is not edited here.
class TTagInputView : public TEditViewInterface, public BListView {
public:
    // The player client is the editor view's, not owned.
    TTagInputView(BRect frame, Orbeat_FrontEnd* player);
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

    void AttachedToWindow() override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float width, float height) override;

    void InputTagRqtd();
    void RemoveTagRqtd();
    void IncDecTagRqtd(char direction);

private:
    TTagInputItem* SelectedItem() const;
    // The playback position now, in milliseconds.
    int32 PlaybackPosition();
    void PostStatBarStr(const TLangText& text);

    bool fModified = false;
    long fMode = kModeTagInputExt;
    Orbeat_FrontEnd* fPlayer;
};
