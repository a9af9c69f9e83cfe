/*
 * Holds the lines of an open text and lets them change in journal steps that can be taken back. An
 * edit runs through Change into Record, a replayed step through ApplyStep into Record, while Undo
 * and Redo move a step the journal already has. Each path brings the lines and their touched marks
 * in step again, one mark per line, before it tells the clients, first of the lines and then of
 * the journal. The listener hears of a step before they do. Load starts over with an empty
 * journal.
 */
#include "editor/LyricsDocument.h"

#include <algorithm>

namespace {

// A line given with line feeds in it becomes the lines between them, as the
// free-edit text would show it.
TLineVector without_line_feeds(TLineVector lines)
{
    // In the usual case no line holds a feed and the vector goes back as it came, without a copy.
    auto held = [](const std::string& line) { return line.find('\n') != std::string::npos; };
    if (std::none_of(lines.begin(), lines.end(), held))
        return lines;
    TLineVector split;
    for (std::string& line : lines) {
        size_t start = 0;
        // "a\nb" gives "a" and "b"; a feed at the very end leaves an empty last line, so "a\n"
        // gives "a" and "".
        for (size_t end; (end = line.find('\n', start)) != std::string::npos; start = end + 1)
            split.push_back(line.substr(start, end - start));
        // start is still 0 only when this line held no feed, and then it can be moved whole.
        split.push_back(start == 0 ? std::move(line) : line.substr(start));
    }
    return split;
}

TLineStore moved_into_store(std::list<std::string>&& lines)
{
    TLineStore moved;
    // Each line leaves the list as it joins the store, so the two never both
    // hold the whole document.
    while (!lines.empty()) {
        moved.push_back(lines.front());
        lines.pop_front();
    }
    return moved;
}

bool holds_line_feed(const TLineStore& lines)
{
    return std::any_of(lines.begin(), lines.end(),
        [](std::string_view line) { return line.find('\n') != std::string_view::npos; });
}

} // namespace

void TLyricsDocument::GetLines(std::list<std::string>* lines) const
{
    lines->assign(fLines.begin(), fLines.end());
}

void TLyricsDocument::Load(std::list<std::string>&& lines)
{
    Load(moved_into_store(std::move(lines)));
}

void TLyricsDocument::Load(TLineVector&& lines)
{
    Load(TLineStore(without_line_feeds(std::move(lines))));
}

void TLyricsDocument::Load(TLineStore&& lines)
{
    // The vector overload splits the lines and comes back here with a store free of line feeds, so
    // this detour is taken once at most.
    if (holds_line_feed(lines)) {
        Load(lines.ToVector());
        return;
    }
    // Counted before the store is cleared, since the clients are told how many old lines went.
    int32 removed = CountLines();
    // The old lines go before the new ones are counted as the document's.
    fLines.clear();
    fLines = std::move(lines);
    fTouched.assign(fLines.size(), false);
    fJournal.Clear();
    fModified = false;
    if (fListener != nullptr)
        fListener->Loaded();
    TellReplaced(0, removed, CountLines());
    TellJournal();
}

void TLyricsDocument::Change(TStepKind kind, int32 line, int32 first, int32 count,
    TLineVector lines, uint32 foldKey)
{
    // Out-of-range edits shrink to what exists: with 10 lines, first 8 and count 5 replace the
    // last 2, and a first beyond the end appends.
    first = std::clamp(first, 0, CountLines());
    count = std::clamp(count, 0, CountLines() - first);
    TLineVector removed(fLines.begin() + first, fLines.begin() + first + count);
    TJournalStep step(kind, line, first, removed, lines, foldKey);
    fModified = true;
    if (step.ChangesNothing())
        return;
    // A line given back as it was stays untouched.
    std::vector<bool> touched(lines.size(), true);
    // With equal counts the lines pair up, so replacing "a", "b" by "a", "c" marks only the
    // second. This has to be worked out before Record, which changes the marks it reads.
    if (lines.size() == removed.size()) {
        for (size_t i = 0; i < lines.size(); i++)
            touched[i] = fTouched[size_t(first) + i] || lines[i] != removed[i];
    }
    Record(step);
    // Record marked the step's whole range as touched; the finer marks go over it.
    std::copy(touched.begin(), touched.end(), fTouched.begin() + first);
}

void TLyricsDocument::ReplaceAll(const std::list<std::string>& lines)
{
    // Change sets the flag even when nothing differs, so the old value is kept here and put back.
    bool modified = fModified;
    Change(TStepKind::ReplaceAll, 0, 0, CountLines(),
        without_line_feeds(TLineVector(lines.begin(), lines.end())));
    fModified = modified;
}

bool TLyricsDocument::ApplyStep(const TJournalStep& step)
{
    TLineVector removed, inserted;
    // Expand serves as the test whether the step fits the present lines; what it yields is not
    // used. A step that does not fit leaves document and journal alone.
    if (!step.Expand(fLines, false, &removed, &inserted))
        return false;
    fModified = true;
    Record(step);
    return true;
}

void TLyricsDocument::Record(const TJournalStep& step)
{
    if (fListener != nullptr)
        fListener->StepEvent(TJournalListener::Event::Applied, step);
    // The journal takes the step while the lines still stand as before it, so this comes ahead of
    // Apply.
    fJournal.Record(step, fLines);
    step.Apply(&fLines);
    Touch(step.First(), step.RemovedCount(), step.InsertedCount());
    TellReplaced(step.First(), step.RemovedCount(), step.InsertedCount());
    TellJournal();
}

bool TLyricsDocument::Undo(TJournalStep* step)
{
    if (!fJournal.CanUndo())
        return false;
    *step = fJournal.NextUndo();
    // The journal steps back only once the lines are reverted; after a failure the same step is
    // still the next to undo.
    if (!step->Revert(&fLines))
        return false;
    fJournal.StepBack();
    // Undoing swaps the counts: a step that put 3 lines in place of 1 now takes out 3 and brings
    // back 1.
    Touch(step->First(), step->InsertedCount(), step->RemovedCount());
    fModified = true;
    if (fListener != nullptr)
        fListener->StepEvent(TJournalListener::Event::Undone, *step);
    TellReplaced(step->First(), step->InsertedCount(), step->RemovedCount());
    TellJournal();
    return true;
}

bool TLyricsDocument::Redo(TJournalStep* step)
{
    if (!fJournal.CanRedo())
        return false;
    *step = fJournal.NextRedo();
    if (!step->Apply(&fLines))
        return false;
    // As in Undo, the journal moves only after the lines did; the counts stand the way the step
    // was first done.
    fJournal.StepForward();
    Touch(step->First(), step->RemovedCount(), step->InsertedCount());
    fModified = true;
    if (fListener != nullptr)
        fListener->StepEvent(TJournalListener::Event::Redone, *step);
    TellReplaced(step->First(), step->RemovedCount(), step->InsertedCount());
    TellJournal();
    return true;
}

void TLyricsDocument::Touch(int32 first, int32 removed, int32 inserted)
{
    auto at = fTouched.begin() + first;
    if (removed == inserted) {
        std::fill(at, at + inserted, true);
        return;
    }
    at = fTouched.erase(at, at + removed);
    fTouched.insert(at, size_t(inserted), true);
}

void TLyricsDocument::SetModified(bool modified)
{
    fModified = modified;
    // Only clearing the flag sets a saved point and drops the marks; setting it leaves both alone
    // and tells no client.
    if (!modified) {
        fTouched.assign(fLines.size(), false);
        fJournal.MarkSaved();
        TellJournal();
    }
}

void TLyricsDocument::AddClient(TLyricsDocumentClient* client)
{
    fClients.push_back(client);
}

void TLyricsDocument::RemoveClient(TLyricsDocumentClient* client)
{
    fClients.erase(std::remove(fClients.begin(), fClients.end(), client), fClients.end());
}

void TLyricsDocument::TellReplaced(int32 first, int32 removed, int32 inserted)
{
    // A client may leave the document while it is told.
    std::vector<TLyricsDocumentClient*> clients(fClients);
    // The copy also fixes who is told: a client that joins meanwhile hears from the next round on.
    for (TLyricsDocumentClient* client : clients)
        client->LinesReplaced(first, removed, inserted);
}

void TLyricsDocument::TellJournal()
{
    std::vector<TLyricsDocumentClient*> clients(fClients);
    for (TLyricsDocumentClient* client : clients)
        client->JournalChanged();
}
