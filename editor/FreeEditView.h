#pragma once

#include <interface/TextView.h>

#include "editor/EditViewInterface.h"

// The free-edit mode's view: the document as one editable text, each line
// followed by a line feed. Lines are counted as text lines, never as the
// wrapped lines on screen.
class TFreeEditView : public TEditViewInterface, public BTextView {
public:
    explicit TFreeEditView(BRect frame);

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
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float width, float height) override;

protected:
    // Paste and drops come in here rather than through KeyDown.
    void InsertText(const char* text, int32 length, int32 offset,
        const text_run_array* runs) override;
    // Cut, undo and drag-moves take text out here.
    void DeleteText(int32 fromOffset, int32 toOffset) override;

private:
    static bool IsMovementKey(const char* bytes, int32 numBytes);

    bool fModified = false;
};
