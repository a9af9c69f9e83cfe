/*
 * Keeps one deque for undo and redo, split at fDone: steps before it are done, those from it on
 * wait for redo. Record cuts off the waiting steps, tries to fold the new step into the newest and
 * otherwise appends it, then trims the front. StepBack and StepForward only move the split; the
 * lines are not touched here.
 */
#include "editor/Journal.h"

void TJournal::Clear()
{
    fSteps.clear();
    fDone = 0;
    fBytes = 0;
    fSaved = 0;
    fFoldable = false;
}

void TJournal::Record(const TJournalStep& step, const TLineStore& lines)
{
    while (fSteps.size() > fDone) {
        fBytes -= fSteps.back().MemoryBytes();
        fSteps.pop_back();
    }
    // The saved state lay among the undone steps just dropped, so no undo or redo leads to it now.
    if (fSaved > int64(fDone))
        fSaved = -1;
    TJournalStep* last = fDone > 0 ? &fSteps[fDone - 1] : nullptr;
    bool fold = fFoldable && last != nullptr && step.FoldKey() != 0
        && last->FoldKey() == step.FoldKey() && last->Kind() == step.Kind()
        && fSaved != int64(fDone);
    if (fold) {
        size_t before = last->MemoryBytes();
        if (last->Absorb(step, lines)) {
            fBytes = fBytes - before + last->MemoryBytes();
            if (last->ChangesNothing() && fDone > 0) {
                // Nudges that went up and down again leave nothing to undo.
                fBytes -= last->MemoryBytes();
                fSteps.pop_back();
                fDone--;
                fFoldable = false;
            }
            DropOldest();
            return;
        }
    }
    fSteps.push_back(step);
    fBytes += step.MemoryBytes();
    fDone++;
    fFoldable = true;
    DropOldest();
}

void TJournal::SetLimit(size_t limit)
{
    fLimit = limit;
    DropOldest();
}

void TJournal::StepBack()
{
    fDone--;
    fFoldable = false;
}

void TJournal::StepForward()
{
    fDone++;
    fFoldable = false;
}

void TJournal::MarkSaved()
{
    fSaved = int64(fDone);
    fFoldable = false;
}

void TJournal::DropOldest()
{
    size_t kept = fLimit > 0 ? 1 : 0;
    while (fBytes > fLimit && fSteps.size() > kept && fDone > kept) {
        fBytes -= fSteps.front().MemoryBytes();
        fSteps.pop_front();
        fDone--;
        // A saved point of 0 turns into -1: the state before the dropped step is gone.
        if (fSaved >= 0)
            fSaved--;
    }
}
