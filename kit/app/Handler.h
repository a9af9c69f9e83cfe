#pragma once

#include <string>
#include <app/Archivable.h>
#include <support/KitKey.h>
#include <support/StableText.h>
#include <support/SupportDefs.h>

class BList;
class BLooper;
class BMessage;
class BMessageFilter;

// Something that handles messages inside a looper. Every handler has a token,
// unique in the process, by which messages and messengers name it; a token whose
// handler has been deleted names nothing, so messages to it are dropped. A
// handler archives its name under "_name".
class BHandler : public BArchivable {
public:
    explicit BHandler(const char* name = nullptr);
    explicit BHandler(BMessage* archive);
    ~BHandler() override;
    BHandler(const BHandler&) = delete;
    BHandler& operator=(const BHandler&) = delete;

    // Default: passes the message to the next handler; at the end of the chain a
    // waiting sender gets B_MESSAGE_NOT_UNDERSTOOD.
    virtual void MessageReceived(BMessage* message);
    // Default: this handler, which knows no special properties.
    virtual BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier,
        int32 what, const char* property);
    virtual status_t GetSupportedSuites(BMessage* data);

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    BLooper* Looper() const { return fLooper; }
    // Safe to read from any thread, also while the name changes.
    const char* Name() const { return fName.Get(); }
    void SetName(const char* name);

    // The next handler must be in the same looper (or null).
    void SetNextHandler(BHandler* handler);
    BHandler* NextHandler() const { return fNextHandler; }

    // The handler owns its filters and deletes them with itself. Call with the
    // looper locked.
    void AddFilter(BMessageFilter* filter);
    bool RemoveFilter(BMessageFilter* filter);
    void SetFilterList(BList* filters);
    BList* FilterList();

    bool LockLooper();
    status_t LockLooperWithTimeout(bigtime_t timeout);
    void UnlockLooper();

    // The token that messages and messengers carry. For the kit only.
    int32 Token(kit::KitKey) const { return fToken; }

private:
    friend class BLooper;

    void SetLooper(BLooper* looper);

    kit::StableText fName;
    int32 fToken;
    BLooper* fLooper = nullptr;
    BHandler* fNextHandler = nullptr;
    BList* fFilters = nullptr;
};

namespace kit {

// The handler that holds this token now, or null.
BHandler* handler_for_token(int32 token);

// Whether a handler lives at this address now. A handler pointer that arrives
// inside a message may be stale or made up; it is checked here before it is used.
bool is_live_handler(const void* handler);

} // namespace kit
