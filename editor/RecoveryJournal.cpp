/*
 * Writes the recovery file of a document's unsaved changes and gets it onto the disk. The first
 * StepEvent with no file open works out the text before that step and has Begin write header, base
 * and record together; later ones only Append. Restart and Resume end the current file, and Begin
 * opens the next. fLock guards the descriptor and the two flags shared with the Flush thread,
 * which fWake rouses after each write; fPath and fLength stay with the calling thread.
 */
#include "editor/RecoveryJournal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/LyricsDocument.h"
#include "editor/RecoveryFolder.h"

TRecoveryJournal::TRecoveryJournal(const TLyricsDocument* document, std::string folder)
    : fDocument(document), fFolder(std::move(folder)), fFlusher([this] { Flush(); })
{
}

TRecoveryJournal::~TRecoveryJournal()
{
    {
        std::lock_guard<std::mutex> hold(fLock);
        fQuitting = true;
    }
    fWake.notify_one();
    fFlusher.join();
    // The flusher quits without a last flush, so what it had not yet got to is flushed here. Close
    // leaves the file's name in place.
    if (fFile >= 0)
        fdatasync(fFile);
    Close();
}

void TRecoveryJournal::Restart(const TRecoveryOrigin& origin)
{
    // The name goes while the file is still held; closed first, it would for a moment look like
    // one left behind.
    if (!fPath.empty())
        unlink(fPath.c_str());
    Close();
    fOrigin = origin;
}

bool TRecoveryJournal::Resume(const TRecoveryOrigin& origin, const TLineVector& base,
    std::string_view records)
{
    Restart(origin);
    return Begin(TLineStore(base), records);
}

void TRecoveryJournal::Loaded()
{
    Restart(fOrigin);
}

void TRecoveryJournal::StepEvent(Event event, const TJournalStep& step)
{
    std::string record;
    TRecoveryFile::AppendRecord(&record, event, step);
    if (fFile >= 0) {
        Append(record);
        return;
    }
    // Applied steps come before the lines change, undone and redone ones
    // after: the base is the text before the event.
    TLineStore base = fDocument->Lines();
    if (event == Event::Undone)
        step.Apply(&base);
    else if (event == Event::Redone)
        step.Revert(&base);
    Begin(base, record);
}

bool TRecoveryJournal::Begin(const TLineStore& base, std::string_view records)
{
    std::string bytes;
    TRecoveryFile::AppendHeader(&bytes, fOrigin, base);
    bytes.append(records);
    int file = -1;
    std::string path;
    if (!TRecoveryFolder(fFolder).Create(bytes, &file, &path)) {
        if (!fFailed)
            std::fprintf(stderr, "Cannot keep unsaved changes in %s: %s\n", fFolder.c_str(),
                std::strerror(errno));
        fFailed = true;
        return false;
    }
    fFailed = false;
    {
        std::lock_guard<std::mutex> hold(fLock);
        fFile = file;
        fDirty = true;
    }
    fWake.notify_one();
    fPath = path;
    // The length of the whole records written so far, to which Append cuts the file back after a
    // failed write.
    fLength = off_t(bytes.size());
    return true;
}

void TRecoveryJournal::Append(const std::string& bytes)
{
    if (!TRecoveryFolder::WriteAll(fFile, bytes)) {
        // A torn record would hide every one after it: the file goes back to
        // its whole records.
        if (ftruncate(fFile, fLength) != 0)
            Close();
        return;
    }
    fLength += off_t(bytes.size());
    {
        std::lock_guard<std::mutex> hold(fLock);
        fDirty = true;
    }
    fWake.notify_one();
}

void TRecoveryJournal::Close()
{
    int file = -1;
    {
        std::lock_guard<std::mutex> hold(fLock);
        file = fFile;
        fFile = -1;
        fDirty = false;
    }
    if (file >= 0)
        close(file);
    fPath.clear();
    fLength = 0;
}

void TRecoveryJournal::Flush()
{
    std::unique_lock<std::mutex> hold(fLock);
    for (;;) {
        fWake.wait(hold, [this] { return fDirty || fQuitting; });
        if (fQuitting)
            return;
        // Cleared before the flush, not after: a record written during fdatasync sets it again and
        // gets a round of its own.
        fDirty = false;
        // A copy of the descriptor, so that the file may be closed meanwhile.
        int file = fcntl(fFile, F_DUPFD_CLOEXEC, 0);
        hold.unlock();
        if (file >= 0) {
            fdatasync(file);
            close(file);
        }
        hold.lock();
    }
}
