#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Journal.h"
#include "editor/LyricsDocumentClient.h"

// The open document: its lines (UTF-8, without line ends, never holding a line
// feed), the journal of its changes and its modified flag. Both edit views show
// it and turn keys into changes; every client hears of each change. It lives
// on the window's thread.
class TLyricsDocument {
public:
    TLyricsDocument() = default;
    TLyricsDocument(const TLyricsDocument&) = delete;
    TLyricsDocument& operator=(const TLyricsDocument&) = delete;

    int32 CountLines() const { return int32(fLines.size()); }
    // Valid until the next change of the document.
    std::string_view LineAt(int32 index) const { return fLines[size_t(index)]; }
    const TLineStore& Lines() const { return fLines; }
    void GetLines(std::list<std::string>* lines) const;

    // New content, as after opening a file: nothing to undo, not modified.
    // The lines are moved in, not copied.
    void Load(std::list<std::string>&& lines);
    void Load(TLineVector&& lines);
    void Load(TLineStore&& lines);

    // A change the user made: count lines at first replaced by lines, one
    // journal step (folding as TJournal says). The document is modified
    // afterwards, also when no byte changed.
    void Change(TStepKind kind, int32 line, int32 first, int32 count, TLineVector lines,
        uint32 foldKey = 0);
    // Replaces every line as one step, the modified flag left as it was.
    void ReplaceAll(const std::list<std::string>& lines);
    // Replays a step read back from a record, as it was done.
    bool ApplyStep(const TJournalStep& step);

    bool CanUndo() const { return fJournal.CanUndo(); }
    bool CanRedo() const { return fJournal.CanRedo(); }
    // Takes back the last step, or does again the last undone one; the step
    // into *step. Either is a change: the document is modified afterwards.
    bool Undo(TJournalStep* step);
    bool Redo(TJournalStep* step);

    // Cleared, the document matches its file: the journal's saved point.
    void SetModified(bool modified);
    bool IsModified() const { return fModified; }

    void AddClient(TLyricsDocumentClient* client);
    void RemoveClient(TLyricsDocumentClient* client);
    void SetListener(TJournalListener* listener) { fListener = listener; }

    // Whether the line was changed since the document last matched its file
    // (opened or saved); a line undone or redone counts as changed.
    bool IsTouched(int32 index) const { return fTouched[size_t(index)]; }

    const TJournal& Journal() const { return fJournal; }
    // The memory the journal may hold, in bytes; 0 keeps no step.
    void SetJournalLimit(size_t bytes) { fJournal.SetLimit(bytes); }

private:
    void Record(const TJournalStep& step);
    // Lines [first, first + removed) now stand as inserted lines, all touched.
    void Touch(int32 first, int32 removed, int32 inserted);
    void TellReplaced(int32 first, int32 removed, int32 inserted);
    void TellJournal();

    TLineStore fLines;
    std::vector<bool> fTouched;
    TJournal fJournal;
    bool fModified = false;
    std::vector<TLyricsDocumentClient*> fClients;
    TJournalListener* fListener = nullptr;
};
