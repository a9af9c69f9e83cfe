/*
 * Keeps the last edit as one change and reverses it by swapping its removed and inserted text.
 * Record merges typing into the open change through Continue, or else replaces it. Revert only
 * returns the swapped change; applying it to the text is up to the caller.
 */
#include <interface/text/TextUndo.h>

namespace kit {

void TextUndo::Record(UndoKind kind, const TextChange& change)
{
    if (change.removed.empty() && change.inserted.empty())
        return;
    // After an undo fChange holds the reverse, so new typing must not be merged into it.
    if (kind == UndoKind::Typing && fKind == UndoKind::Typing && fValid && !fUndone
        && Continue(change))
        return;
    fChange = change;
    fKind = kind;
    fValid = true;
    fUndone = false;
}

bool TextUndo::Continue(const TextChange& change)
{
    TextChange& open = fChange;
    int32 openEnd = open.offset + int32(open.inserted.size());
    if (change.removed.empty() && change.offset == openEnd) {
        open.inserted += change.inserted;
        return true;
    }
    if (!change.inserted.empty())
        return false;
    int32 removedLength = int32(change.removed.size());
    // Backspace over what was typed in this run takes it off again.
    if (change.offset + removedLength == openEnd && removedLength <= int32(open.inserted.size())) {
        // With "abc" typed at 4, removing the byte at 6 ends at 7, the run's end, and leaves "ab".
        open.inserted.resize(open.inserted.size() - size_t(removedLength));
        return true;
    }
    if (!open.inserted.empty())
        return false;
    // Backspace before the run, or Delete after it, widens what it removed.
    if (change.offset + removedLength == open.offset) {
        open.offset = change.offset;
        open.removed = change.removed + open.removed;
        return true;
    }
    // Delete leaves the offset where it is, so the later text goes behind what was removed before.
    if (change.offset == open.offset) {
        open.removed += change.removed;
        return true;
    }
    return false;
}

TextChange TextUndo::Revert()
{
    TextChange reverse{fChange.offset, fChange.inserted, fChange.removed};
    fChange = reverse;
    fUndone = !fUndone;
    return reverse;
}

} // namespace kit
