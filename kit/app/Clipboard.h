#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <support/SupportDefs.h>

class BMessage;

// A named clipboard: Lock it, read or change Data(), Commit what changed,
// Unlock. Lock fetches what the clipboard holds now; data put there by another
// program arrives as "text/plain" (B_MIME_TYPE) where the display can share a
// clipboard with other programs. Every clipboard object of one name in the
// process sees the same contents.
class BClipboard {
public:
    explicit BClipboard(const char* name, bool transient = false);
    ~BClipboard();
    BClipboard(const BClipboard&) = delete;
    BClipboard& operator=(const BClipboard&) = delete;

    const char* Name() const { return fName.c_str(); }

    // Locks may nest on one thread; each Lock needs an Unlock.
    bool Lock();
    void Unlock();
    bool IsLocked() const;

    // The data while locked; null when not locked.
    BMessage* Data() const;
    status_t Clear();
    status_t Commit();
    // Drops uncommitted changes: Data() holds the clipboard's contents again.
    status_t Revert();
    // How often the clipboard was committed to: as this object last saw it, and now.
    uint32 LocalCount() const { return fLocalCount; }
    uint32 SystemCount() const;

private:
    std::string fName;
    std::recursive_mutex fLock;
    std::atomic<int32> fLockDepth = 0;
    std::unique_ptr<BMessage> fData;
    uint32 fLocalCount = 0;
};

// The system clipboard, the one copy and paste use.
extern BClipboard* be_clipboard;
