#pragma once

#include <string>
#include <utility>
#include <string_view>
#include <vector>
#include <support/SupportDefs.h>

#include "lyrics/LineStore.h"

// What the user did, as the status bar names an undone or redone step.
enum class TStepKind : uint8 {
    Stamp,
    Nudge,
    RemoveTag,
    Shift,
    Convert,
    DeleteAll,
    Typing,
    Deleting,
    Cut,
    Paste,
    Drop,
    ReplaceAll,
    WordStamp,
    WordNudge,
    RemoveWordTags,
    Retime,
};

constexpr uint8 kStepKindCount = uint8(TStepKind::Retime) + 1;

using TLineVector = std::vector<std::string>;

// One change of the document: lines [First, First + RemovedCount) replaced by
// InsertedCount lines. Only the bytes that differ are kept: the lines of each
// side are joined with LF (a line never holds one), the bytes the two joined
// texts share at their start and at their end are left out, and the rest of
// each side is kept. Whichever way a step goes, the bytes left out are read
// from the document's lines as they stand, so a stamp or a typed key costs a
// few bytes however long its line is.
class TJournalStep {
public:
    TJournalStep() = default;
    // The step from removed to inserted at first. line is the line the status
    // bar names and the selection goes to; steps of one kind with the same
    // nonzero foldKey fold into one.
    TJournalStep(TStepKind kind, int32 line, int32 first, const TLineVector& removed,
        const TLineVector& inserted, uint32 foldKey = 0);

    TStepKind Kind() const { return fKind; }
    int32 Line() const { return fLine; }
    int32 First() const { return fFirst; }
    int32 RemovedCount() const { return fRemovedCount; }
    int32 InsertedCount() const { return fInsertedCount; }
    uint32 FoldKey() const { return fFoldKey; }
    bool ChangesNothing() const;

    // Applies the step to lines (Redo), or takes it back (Undo). False, with
    // lines untouched, when lines do not hold what the step expects there.
    bool Apply(TLineVector* lines) const;
    bool Revert(TLineVector* lines) const;
    bool Apply(TLineStore* lines) const;
    bool Revert(TLineStore* lines) const;

    // The removed and inserted lines in full, read from lines that hold the
    // step done (applied) or not yet done.
    bool Expand(const TLineVector& lines, bool applied, TLineVector* removed,
        TLineVector* inserted) const;
    bool Expand(const TLineStore& lines, bool applied, TLineVector* removed,
        TLineVector* inserted) const;
    // Folds next, a step about to be applied to lines (which hold this step
    // done), into this one: false when the two touch no common line.
    bool Absorb(const TJournalStep& next, const TLineVector& lines);
    bool Absorb(const TJournalStep& next, const TLineStore& lines);

    // Heap and object bytes the step holds.
    size_t MemoryBytes() const;

    // A byte record of the step, appended to out, and the step read back from
    // the start of bytes; *used tells how many bytes the record took. A record
    // that is cut short or does not hold together reads as false.
    void Serialise(std::string* out) const;
    static bool Deserialise(std::string_view bytes, TJournalStep* step, size_t* used);

    bool operator==(const TJournalStep&) const = default;

private:
    template <typename Lines>
    bool Replace(Lines* lines, int32 count, const std::string& from, const std::string& to,
        int32 toCount) const;
    template <typename Lines>
    bool ExpandIn(const Lines& lines, bool applied, TLineVector* removed,
        TLineVector* inserted) const;
    template <typename Lines>
    bool AbsorbIn(const TJournalStep& next, const Lines& lines);

    TStepKind fKind = TStepKind::ReplaceAll;
    int32 fLine = 0;
    int32 fFirst = 0;
    int32 fRemovedCount = 0;
    int32 fInsertedCount = 0;
    uint32 fFoldKey = 0;
    // The shared bytes at the start and at the end of both joined texts.
    uint64 fPrefix = 0;
    uint64 fSuffix = 0;
    std::string fRemoved;
    std::string fInserted;
};

// The lines joined with LF between them, and split again into count lines.
std::string join_lines(TLineVector::const_iterator first, TLineVector::const_iterator last);
std::string join_lines(TLineStore::const_iterator first, TLineStore::const_iterator last);
bool split_lines(std::string_view text, int32 count, TLineVector* lines);
// Replaces the count lines at first, whose joined text is from between the
// shared prefix and suffix bytes, by that text with to in from's place, split
// into toCount lines. False, lines untouched, when they do not hold from.
bool replace_joined(TLineVector* lines, int32 first, int32 count, std::pair<uint64, uint64> shared,
    const std::string& from, const std::string& to, int32 toCount);
bool replace_joined(TLineStore* lines, int32 first, int32 count, std::pair<uint64, uint64> shared,
    const std::string& from, const std::string& to, int32 toCount);
