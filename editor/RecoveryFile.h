#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/LyricsDocumentClient.h"
#include "editor/JournalStep.h"

class TLyricsDocument;

// Where the document of a recovery file came from: the file it was opened from
// or last saved to (empty for a new document) and how that file is written.
struct TRecoveryOrigin {
    std::string path;
    int32 crType = 0;
    int32 encoding = 0;

    bool operator==(const TRecoveryOrigin&) const = default;
};

// What a recovery file holds: a header with the origin and the text the
// document started from, then one record for each step done, undone or redone.
// Every part carries its length and a checksum, so that a file cut short or
// damaged reads as far as its whole records go.
class TRecoveryFile {
public:
    struct Event {
        TJournalListener::Event kind;
        TJournalStep step;
    };

    static void AppendHeader(std::string* out, const TRecoveryOrigin& origin,
        const TLineVector& base);
    static void AppendHeader(std::string* out, const TRecoveryOrigin& origin,
        const TLineStore& base);
    static void AppendRecord(std::string* out, TJournalListener::Event kind,
        const TJournalStep& step);

    // False when bytes do not begin with a whole header; the records after it
    // are read up to the first one that is not whole.
    bool Read(std::string_view bytes);

    const TRecoveryOrigin& Origin() const { return fOrigin; }
    const TLineVector& Base() const { return fBase; }
    const std::vector<Event>& Events() const { return fEvents; }
    // The records of the first count events, as bytes a new recovery file
    // can carry on.
    std::string_view Records(size_t count) const;

    // Loads the base into document and does every event again, undoing and
    // redoing through its journal where that holds the step. Stops at the
    // first event that does not fit; the number of events done.
    size_t Replay(TLyricsDocument* document) const;

private:
    template <typename Lines>
    static void AppendHeaderOf(std::string* out, const TRecoveryOrigin& origin, const Lines& base);

    TRecoveryOrigin fOrigin;
    TLineVector fBase;
    std::vector<Event> fEvents;
    std::string fRecords;
    // Where each event's record ends in fRecords.
    std::vector<size_t> fRecordEnds;
};
