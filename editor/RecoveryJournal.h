#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "editor/RecoveryFile.h"

// Keeps the journal of a document on disk as it is made, so that a crash or a
// kill loses none of the changes shown. The first step after the document was
// loaded or saved makes a recovery file of the text it started from; every step
// done, undone or redone is then appended with one write(2), before the views
// show it. A thread of this object flushes what was written to the disk as
// soon as it can, so the flush never waits on a key. The file is held (locked)
// while this object has it open, so that no other editor offers it.
class TRecoveryJournal : public TJournalListener {
public:
    TRecoveryJournal(const TLyricsDocument* document, std::string folder);
    ~TRecoveryJournal();
    TRecoveryJournal(const TRecoveryJournal&) = delete;
    TRecoveryJournal& operator=(const TRecoveryJournal&) = delete;

    // The document now stands for origin's file as it is there (it was loaded
    // or saved): the recovery file, if any, goes. The file stays when this
    // object goes without that, for the next start to offer.
    void Restart(const TRecoveryOrigin& origin);
    // Carries on a restored document: a new recovery file of origin and base
    // with the records of the one it was restored from.
    bool Resume(const TRecoveryOrigin& origin, const TLineVector& base, std::string_view records);

    void StepEvent(Event event, const TJournalStep& step) override;
    // The changes kept so far are dropped with the document's journal.
    void Loaded() override;

    // The recovery file now written; empty when there is none.
    const std::string& Path() const { return fPath; }

private:
    bool Begin(const TLineStore& base, std::string_view records);
    void Append(const std::string& bytes);
    void Close();
    void Flush();

    const TLyricsDocument* fDocument;
    std::string fFolder;
    TRecoveryOrigin fOrigin;
    std::string fPath;
    off_t fLength = 0;
    bool fFailed = false;

    std::mutex fLock;
    std::condition_variable fWake;
    // Written on the window's thread with fLock held; read by the flusher
    // with it held.
    int fFile = -1;
    bool fDirty = false;
    bool fQuitting = false;
    std::thread fFlusher;
};
