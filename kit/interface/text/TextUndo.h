#pragma once

#include <string>
#include <support/SupportDefs.h>

namespace kit {

// What one edit did to the text: at offset, removed was taken out and inserted
// put in its place.
struct TextChange {
    int32 offset = 0;
    std::string removed;
    std::string inserted;
};

// What the user did; typing and deleting by keys run on into one step.
enum class UndoKind { Typing, Cut, Paste, Drop, Clear };

// One level of undo as a command: the last edit, which Revert hands back as the
// change that takes it back. The record then holds that change's own reverse,
// so the next Revert redoes the edit.
class TextUndo {
public:
    void Reset() { fValid = false; }
    bool CanUndo() const { return fValid; }
    // True when the record is an undone edit waiting to be redone.
    bool IsRedo() const { return fValid && fUndone; }
    UndoKind Kind() const { return fKind; }

    void Record(UndoKind kind, const TextChange& change);
    TextChange Revert();

private:
    bool Continue(const TextChange& change);

    TextChange fChange;
    UndoKind fKind = UndoKind::Typing;
    bool fValid = false;
    bool fUndone = false;
};

} // namespace kit
