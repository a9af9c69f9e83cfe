#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>
#include <app/Handler.h>
#include <support/KitKey.h>
#include <support/OS.h>

class BMessage;
class BMessageQueue;

namespace kit {
struct LooperCore;
}

constexpr int32 B_LOOPER_PORT_DEFAULT_CAPACITY = 200;

// A handler with its own thread, queue and port. Run starts the thread, which is
// named as the looper; messages posted to the looper are dispatched there one at
// a time, in order, with the looper locked. A new looper is locked by the thread
// that constructs it, so that it can be set up undisturbed; Run gives that lock
// up, from whichever thread it is called. Handlers added to the looper run on
// that thread too. Other threads touch a looper only by posting to it or while
// holding its lock.
class BLooper : public BHandler {
public:
    explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
        int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
    ~BLooper() override;

    // The message is copied; the caller keeps it. B_BAD_HANDLER when the handler
    // is not this looper's. Waits while the queue is full.
    status_t PostMessage(uint32 command);
    status_t PostMessage(BMessage* message, BHandler* handler = nullptr, BHandler* replyTo = nullptr);
    status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);

    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    void MessageReceived(BMessage* message) override;
    BMessage* CurrentMessage() const { return fCurrentMessage; }
    // The caller owns the current message from then on.
    BMessage* DetachCurrentMessage();
    BMessageQueue* MessageQueue() const;
    bool IsMessageWaiting() const;

    // The looper itself is always its handler 0. Call with the looper locked.
    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const { return int32(fHandlers.size()); }
    BHandler* HandlerAt(int32 index) const;
    int32 IndexOf(BHandler* handler) const;
    BHandler* PreferredHandler() const { return fPreferred; }
    void SetPreferredHandler(BHandler* handler);

    // Starts the thread and returns its id.
    virtual thread_id Run();
    // On the looper's thread the looper ends after the current message and deletes
    // itself; from a thread that holds the lock it ends the thread, waits for it
    // and the looper is deleted; a looper that never ran is deleted at once.
    virtual void Quit();
    virtual bool QuitRequested();

    // A lock on a looper that is gone or going fails instead of touching it.
    bool Lock();
    void Unlock();
    status_t LockWithTimeout(bigtime_t timeout);
    bool IsLocked() const;
    thread_id LockingThread() const;
    int32 CountLocks() const;
    int32 CountLockRequests() const;

    thread_id Thread() const;
    team_id Team() const;
    static BLooper* LooperForThread(thread_id thread);

    // Common filters see every message before the target handler's own filters.
    // The looper owns them. Call with the looper locked.
    void AddCommonFilter(BMessageFilter* filter);
    bool RemoveCommonFilter(BMessageFilter* filter);
    void SetCommonFilterList(BList* filters);
    BList* CommonFilterList() const { return fCommonFilters; }

    // For the kit only.
    // Windows choose the handler of input messages (the focus view, the view
    // under the pointer) before filters see them; null keeps the usual target.
    virtual BHandler* InputTarget(kit::KitKey, BMessage*) { return nullptr; }
    // The messages still to be dispatched, in order: those already taken from
    // the queue, then the queued ones. On the looper's thread.
    BMessage* WaitingMessage(kit::KitKey, int32 index) const;
    // Takes a waiting message out; the caller owns it then. Null when it is not
    // waiting.
    BMessage* TakeWaitingMessage(kit::KitKey, BMessage* message);
    // Nothing queued and nothing being dispatched.
    bool IsIdle(kit::KitKey) const;
    // The looper's address in its team, as messengers carry it: an id taken
    // from the ports' ids, though no port stands behind it, since messages go
    // straight into the looper's queue. Other processes reach the looper
    // through a named port made from this address once the looper is published
    // (the application always is; another looper as soon as it is the return
    // address of a message sent to another process).
    port_id Port(kit::KitKey) const { return fPort; }
    const std::shared_ptr<kit::LooperCore>& Core(kit::KitKey) const { return fCore; }

protected:
    // For the application, which runs its loop on the thread that calls Run.
    void SetLoopOnCallingThread() { fLoopOnCaller = true; }
    void RunLoopOnCallingThread();
    bool IsQuitting() const { return fQuitting; }

private:
    static status_t ThreadEntry(void* looper);
    void Loop();
    void DispatchBatch(std::deque<std::unique_ptr<BMessage>>& batch);
    void Deliver(std::unique_ptr<BMessage> message);
    BHandler* ResolveTarget(BMessage* message);
    BHandler* ApplyFilters(BMessage* message, BHandler* target);
    BHandler* ResolveSpecifiers(BMessage* message, BHandler* target);
    void DeleteFilters(BList* filters);
    void QuitFromOtherThread();
    void ReleaseConstructionLock();
    void NotifyQuit();

    std::shared_ptr<kit::LooperCore> fCore;
    int32 fPriority;
    port_id fPort = -1;
    std::vector<BHandler*> fHandlers;
    BHandler* fPreferred = nullptr;
    std::deque<std::unique_ptr<BMessage>>* fBatch = nullptr;
    BList* fCommonFilters = nullptr;
    BMessage* fCurrentMessage = nullptr;
    std::unique_ptr<BMessage> fCurrentOwned;
    std::atomic<bool> fQuitting{false};
    bool fRunning = false;
    bool fLoopOnCaller = false;
    bool fQuitNoticed = false;
    thread_id fConstructor = -1;
};

namespace kit {

// Looper-quit observers: each observer is called with a looper that is being
// deleted, on the thread that deletes it, before its handlers leave it and while
// the looper and its handlers are still intact. Services that keep work aimed at
// a looper's handlers (node monitoring) end it there. Observers run in the order
// added; an observer must not add or remove observers. Returns an id for removal.
using LooperQuitObserver = std::function<void(BLooper* looper)>;
int32 add_looper_quit_observer(LooperQuitObserver observer);
void remove_looper_quit_observer(int32 id);

} // namespace kit
