#pragma once

#include <support/SupportDefs.h>

class TJournalStep;

// What a view or window of the document is told, on the window's thread, after
// each change of it.
class TLyricsDocumentClient {
public:
    // Lines [first, first + removed) were replaced by inserted lines.
    virtual void LinesReplaced(int32 /*first*/, int32 /*removed*/, int32 /*inserted*/) {}
    // What Undo and Redo can do may have changed.
    virtual void JournalChanged() {}

protected:
    ~TLyricsDocumentClient() = default;
};

// Sees every step as it is done, undone or redone, before any client shows it:
// for whoever keeps the journal outside the process.
class TJournalListener {
public:
    enum class Event { Applied, Undone, Redone };
    virtual void StepEvent(Event event, const TJournalStep& step) = 0;
    // The document took new content (a file opened, a new document): the
    // steps before it are gone with the journal.
    virtual void Loaded() {}

protected:
    ~TJournalListener() = default;
};
