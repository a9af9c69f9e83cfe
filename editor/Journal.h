#pragma once

#include <deque>

#include "editor/JournalStep.h"

// The steps of a document in the order they were done, the ones undone last at
// the end waiting for Redo. The steps kept are bounded by the memory they hold:
// past the limit the oldest go, though the newest always stays. The saved
// point is where the document last matched its file; no step folds across it.
class TJournal {
public:
    static constexpr size_t kDefaultLimit = size_t(64) << 20;

    explicit TJournal(size_t limit = kDefaultLimit) : fLimit(limit) {}

    // A limit of 0 keeps no step at all.
    void SetLimit(size_t limit);

    void Clear();
    // Records step as done, dropping the steps undone before it. It folds into
    // the step done last when both are of one kind with the same nonzero fold
    // key, nothing was undone or redone or saved since, and they touch; lines
    // hold the document as it is before step.
    void Record(const TJournalStep& step, const TLineStore& lines);

    bool CanUndo() const { return fDone > 0; }
    bool CanRedo() const { return fDone < fSteps.size(); }
    const TJournalStep& NextUndo() const { return fSteps[fDone - 1]; }
    const TJournalStep& NextRedo() const { return fSteps[fDone]; }
    void StepBack();
    void StepForward();

    void MarkSaved();

    size_t CountSteps() const { return fSteps.size(); }
    size_t MemoryBytes() const { return fBytes; }

private:
    void DropOldest();

    std::deque<TJournalStep> fSteps;
    size_t fDone = 0;
    size_t fBytes = 0;
    size_t fLimit;
    // Steps done when the document last matched its file; -1 once that state
    // is no longer in the journal.
    int64 fSaved = 0;
    bool fFoldable = false;
};
