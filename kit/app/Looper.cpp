/*
 * Runs a message loop and the looper's life around it. PostMessage queues a copy in the core; Loop
 * takes what is queued as a batch, and DispatchBatch handles it message by message under the
 * looper's lock. Deliver finds the target, runs filters and specifiers, then calls
 * DispatchMessage. The core is shared, so code holding a reference can use its lock and queue
 * after the looper is deleted. Teardown has a fixed order: leave the registry, tell the observers,
 * kill the lock, close the queue.
 */
#include "app/Looper.h"

#include <algorithm>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/MessageFilter.h>
#include <mutex>
#include <support/List.h>
#include <unistd.h>

#include "app/private/Delivery.h"
#include "app/private/Idle.h"
#include "app/private/LooperRegistry.h"
#include "app/private/RemotePorts.h"
#include "support/private/KitKeyMaker.h"
#include "support/private/NeverDestroyed.h"
#include "support/private/PortTable.h"

namespace {

// A chain of specifiers or retargeting filters longer than this is a loop.
constexpr int kMaxHops = 64;

struct QuitObservers {
    std::mutex mutex;
    std::vector<std::pair<int32, kit::LooperQuitObserver>> observers;
    int32 next = 1;
};

QuitObservers& quit_observers()
{
    static kit::NeverDestroyed<QuitObservers> siObservers;
    return *siObservers;
}

BMessageFilter* filter_at(BList* filters, int32 index)
{
    return static_cast<BMessageFilter*>(filters->ItemAt(index));
}

} // namespace

namespace kit {

int32 add_looper_quit_observer(LooperQuitObserver observer)
{
    QuitObservers& q = quit_observers();
    std::lock_guard lock(q.mutex);
    // The entry gets the current id and the return statement then advances it, so the first
    // observer is stored and returned as 1.
    q.observers.emplace_back(q.next, std::move(observer));
    return q.next++;
}

void remove_looper_quit_observer(int32 id)
{
    QuitObservers& q = quit_observers();
    std::lock_guard lock(q.mutex);
    // An observer may still be called once after this returns, when a NotifyQuit on another thread
    // has already copied the list.
    std::erase_if(q.observers, [id](const auto& entry) { return entry.first == id; });
}

} // namespace kit

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
    : BHandler(name),
      fCore(std::make_shared<kit::LooperCore>(this, portCapacity > 0 ? portCapacity : B_LOOPER_PORT_DEFAULT_CAPACITY)),
      fPriority(priority)
{
    // Messages reach the looper through its queue; the id only addresses it.
    fPort = kit::kernel::PortTable::Default().Reserve();
    fCore->port = fPort;
    SetLooper(this);
    fHandlers.push_back(this);
    // The constructing thread holds the lock until the loop is started, so it can add handlers
    // undisturbed. fConstructor remembers whose hold has to be released then.
    fCore->lock.Acquire();
    fConstructor = kit::calling_thread();
    // Registered last: from here on other threads can find the looper, and the lock is already
    // taken.
    kit::looper_registry::add(fCore);
}

BLooper::~BLooper()
{
    // Quit and ThreadEntry have done these two steps already, while the derived object was whole.
    // They are repeated for a looper that is deleted directly; NotifyQuit returns at once the
    // second time.
    kit::looper_registry::leave(fCore.get());
    NotifyQuit();
    fCore->lock.Kill();
    fCore->looper = nullptr;
    kit::looper_registry::remove(fCore.get());
    fCore->queue.Close(kit::kit_key());
    kit::remote::unpublish_looper(fPort);
    fCurrentOwned.reset();
    for (BHandler* handler : fHandlers) {
        // Handlers are let go, not deleted. Both pointers are cleared because they may refer to
        // this looper.
        if (handler != this) {
            handler->SetLooper(nullptr);
            handler->fNextHandler = nullptr;
        }
    }
    fHandlers.clear();
    SetCommonFilterList(nullptr);
    SetLooper(nullptr);
}

status_t BLooper::PostMessage(uint32 command)
{
    BMessage message(command);
    return PostMessage(&message);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
    BMessage message(command);
    return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    // A handler that has moved to another looper, or was never added to one, is refused before
    // anything is copied.
    if (handler != nullptr && handler->Looper() != this)
        return B_BAD_HANDLER;
    // The queue owns this copy; the caller keeps its own message and may reuse or delete it at
    // once.
    auto copy = std::make_unique<BMessage>(*message);
    kit::MessageRouting& routing = copy->Routing(kit::kit_key());
    // The copy starts with fresh delivery state, so a message that was itself delivered or replied
    // to can be posted on.
    routing.replied = false;
    routing.delivered = false;
    routing.isReply = false;
    // Without a handler the token is -1 and the preferred flag is set, which makes ResolveTarget
    // choose the target at delivery time.
    int32 token = handler != nullptr ? handler->Token(kit::kit_key()) : -1;
    kit::set_target(routing, token, handler == nullptr);
    kit::set_return_handler(routing, replyTo);
    return kit::deliver_to_core(fCore, std::move(copy), B_INFINITE_TIMEOUT);
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        bool quit = QuitRequested();
        // The answer goes out before Quit starts the teardown. A refusal is answered too, with
        // "result" false.
        if (message->IsSourceWaiting()) {
            BMessage answer(B_REPLY);
            answer.AddBool("result", quit);
            message->SendReply(&answer);
        }
        if (quit)
            Quit();
        return;
    }
    handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
    BHandler::MessageReceived(message);
}

BMessage* BLooper::DetachCurrentMessage()
{
    // The caller now owns the message. Clearing fCurrentMessage as well tells Deliver not to
    // dispatch a message that a filter has detached.
    BMessage* message = fCurrentOwned.release();
    fCurrentMessage = nullptr;
    return message;
}

BMessageQueue* BLooper::MessageQueue() const
{
    return &fCore->queue;
}

bool BLooper::IsMessageWaiting() const
{
    // During handling, the batch count includes the current message, so 1 means nothing else
    // waits; with two more behind it the count is 3.
    return !fCore->queue.IsEmpty() || fCore->batch.load() > 1;
}

void BLooper::AddHandler(BHandler* handler)
{
    if (handler == nullptr || handler->Looper() != nullptr)
        return;
    handler->SetLooper(this);
    fHandlers.push_back(handler);
    // Unless it already has a successor, the handler passes what it does not understand to the
    // looper.
    if (handler->NextHandler() == nullptr)
        handler->fNextHandler = this;
}

bool BLooper::RemoveHandler(BHandler* handler)
{
    if (handler == nullptr || handler == this)
        return false;
    auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
    if (found == fHandlers.end())
        return false;
    fHandlers.erase(found);
    handler->SetLooper(nullptr);
    handler->fNextHandler = nullptr;
    if (fPreferred == handler)
        fPreferred = nullptr;
    return true;
}

BHandler* BLooper::HandlerAt(int32 index) const
{
    if (index < 0 || size_t(index) >= fHandlers.size())
        return nullptr;
    // Index 0 is the looper itself, which the constructor puts in first.
    return fHandlers[index];
}

int32 BLooper::IndexOf(BHandler* handler) const
{
    auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
    return found == fHandlers.end() ? -1 : int32(found - fHandlers.begin());
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
    // A handler of another looper clears the preferred handler rather than leaving the old one in
    // place.
    fPreferred = handler != nullptr && handler->Looper() == this ? handler : nullptr;
}

thread_id BLooper::Run()
{
    if (fRunning)
        return B_BAD_THREAD_STATE;
    // The new thread stays suspended until resume_thread, so the running flag, the thread id and
    // the lock are settled before Loop starts. Afterwards the looper may already be deleting
    // itself, which is why the local id is returned.
    thread_id thread = spawn_thread(ThreadEntry, Name(), fPriority, this);
    if (thread < 0)
        return thread;
    fRunning = true;
    fCore->thread = thread;
    ReleaseConstructionLock();
    resume_thread(thread);
    return thread;
}

void BLooper::Quit()
{
    // A looper that never ran has no thread to delete it, so it is deleted here and must have been
    // created with new.
    if (!fRunning && !fLoopOnCaller) {
        kit::looper_registry::leave(fCore.get());
        NotifyQuit();
        delete this;
        return;
    }
    // On the loop's own thread the current message is finished first; the loop then sees
    // fQuitting, and ThreadEntry deletes the looper. A looper run on its caller's thread keeps its
    // lock, because the object stays with its owner.
    if (!fRunning || fCore->thread.load() == kit::calling_thread()) {
        fQuitting = true;
        // Nobody may take the lock of a looper that is about to be deleted.
        if (!fLoopOnCaller)
            fCore->lock.Kill();
        fCore->queue.Wake(kit::kit_key());
        return;
    }
    QuitFromOtherThread();
}

void BLooper::QuitFromOtherThread()
{
    // This local reference keeps the lock and queue alive after the looper itself is deleted.
    std::shared_ptr<kit::LooperCore> core = fCore;
    // Acquire fails when the lock has been killed, as by an earlier Quit; this call then returns
    // without waiting for the thread.
    if (!core->lock.IsHeldByCaller() && core->lock.Acquire() != B_OK)
        return;
    fQuitting = true;
    thread_id thread = core->thread.load();
    bool ownThread = !fLoopOnCaller;
    if (ownThread)
        core->lock.Kill();
    core->queue.Wake(kit::kit_key());
    // From here on the looper may be deleted at any moment: only locals are used.
    core->lock.ReleaseAll();
    // Only a looper with its own thread is waited for. One that runs on a caller's thread is told
    // to stop, and this call returns at once.
    if (ownThread) {
        // The looper waits for its holders as it goes; this thread must not be one.
        kit::looper_registry::release_held();
        status_t ignored;
        wait_for_thread(thread, &ignored);
    }
}

bool BLooper::QuitRequested()
{
    return true;
}

bool BLooper::Lock()
{
    return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

void BLooper::Unlock()
{
    fCore->lock.Release();
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
    // Looked up, not dereferenced: the looper may already be gone.
    kit::LooperCoreRef core = kit::looper_registry::by_looper(this);
    if (core == nullptr)
        return B_BAD_VALUE;
    // The reference taken above keeps the core alive while this thread waits, even if the looper
    // goes away meanwhile.
    return core->lock.Acquire(timeout);
}

bool BLooper::IsLocked() const
{
    kit::LooperCoreRef core = kit::looper_registry::by_looper(this);
    return core != nullptr && core->lock.IsHeldByCaller();
}

thread_id BLooper::LockingThread() const
{
    return fCore->lock.Owner();
}

int32 BLooper::CountLocks() const
{
    return fCore->lock.Count();
}

int32 BLooper::CountLockRequests() const
{
    return fCore->lock.Requests();
}

thread_id BLooper::Thread() const
{
    return fCore->thread.load();
}

team_id BLooper::Team() const
{
    return kit::remote::this_team();
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
    kit::LooperCoreRef core = kit::looper_registry::by_thread(thread);
    return core != nullptr ? core->looper.load() : nullptr;
}

void BLooper::AddCommonFilter(BMessageFilter* filter)
{
    if (filter == nullptr)
        return;
    if (fCommonFilters == nullptr)
        fCommonFilters = new BList;
    fCommonFilters->AddItem(filter);
    filter->SetLooper(this);
}

bool BLooper::RemoveCommonFilter(BMessageFilter* filter)
{
    if (fCommonFilters == nullptr || !fCommonFilters->RemoveItem(filter))
        return false;
    // Ownership goes back to the caller; filters still in the list are deleted with the looper.
    filter->SetLooper(nullptr);
    return true;
}

void BLooper::SetCommonFilterList(BList* filters)
{
    DeleteFilters(fCommonFilters);
    fCommonFilters = filters;
    if (fCommonFilters != nullptr) {
        for (int32 i = 0; i < fCommonFilters->CountItems(); i++)
            filter_at(fCommonFilters, i)->SetLooper(this);
    }
}

bool BLooper::IsIdle(kit::KitKey) const
{
    // Stricter than IsMessageWaiting: with an empty queue and one message being handled (count 1),
    // nothing is waiting, yet the looper is not idle.
    return fCore->queue.IsEmpty() && fCore->batch.load() == 0;
}

void BLooper::RunLoopOnCallingThread()
{
    fLoopOnCaller = true;
    fRunning = true;
    // The calling thread takes the part that a spawned thread has after Run. When Loop returns,
    // nothing is deleted here.
    fCore->thread = kit::calling_thread();
    ReleaseConstructionLock();
    Loop();
}

status_t BLooper::ThreadEntry(void* looper)
{
    BLooper* self = static_cast<BLooper*>(looper);
    self->Loop();
    // The thread ends the looper it ran: once nobody holds it, observers
    // first, while it is intact.
    kit::looper_registry::leave(self->fCore.get());
    self->NotifyQuit();
    delete self;
    return B_OK;
}

void BLooper::Loop()
{
    std::deque<std::unique_ptr<BMessage>> batch;
    while (!fQuitting && fCore->queue.TakeAll(kit::kit_key(), batch))
        DispatchBatch(batch);
    fCore->batch = 0;
    // Messages left over by a quit are dropped but still reported. If the first of five quits the
    // looper, DispatchBatch reports that one and this call the other four.
    kit::idle_done(int32(batch.size()));
    batch.clear();
}

void BLooper::DispatchBatch(std::deque<std::unique_ptr<BMessage>>& batch)
{
    // Lets WaitingMessage and TakeWaitingMessage reach messages that have already left the queue.
    fBatch = &batch;
    while (!batch.empty() && !fQuitting) {
        // Counted before the pop, so the message about to be handled is included.
        fCore->batch = int32(batch.size());
        std::unique_ptr<BMessage> message = std::move(batch.front());
        batch.pop_front();
        // Failure means the lock can no longer be taken. The message in hand is reported and
        // dropped; the rest stay in the batch for Loop to report.
        if (fCore->lock.Acquire() != B_OK) {
            kit::idle_done(1);
            fBatch = nullptr;
            return;
        }
        // Tested again because another thread may have called Quit while this one waited for the
        // lock.
        if (!fQuitting)
            Deliver(std::move(message));
        message.reset();
        fCore->lock.Release();
        // Ends this thread's hold on a window handed out by WindowAt, so that the window's
        // deletion need not wait any longer.
        kit::looper_registry::release_held();
        fCore->batch = int32(batch.size());
        kit::idle_done(1);
    }
    fBatch = nullptr;
}

BMessage* BLooper::WaitingMessage(kit::KitKey, int32 index) const
{
    if (index < 0)
        return nullptr;
    // Indices run through the rest of the batch first, then the queue: with two messages left in
    // the batch, index 2 is the queue's message 0.
    size_t taken = fBatch != nullptr ? fBatch->size() : 0;
    if (size_t(index) < taken)
        return (*fBatch)[size_t(index)].get();
    return fCore->queue.FindMessage(index - int32(taken));
}

BMessage* BLooper::TakeWaitingMessage(kit::KitKey, BMessage* message)
{
    if (fBatch != nullptr) {
        auto found = std::find_if(fBatch->begin(), fBatch->end(),
            [message](const auto& waiting) { return waiting.get() == message; });
        if (found != fBatch->end()) {
            BMessage* taken = found->release();
            fBatch->erase(found);
            // The extra one stands for the message being handled: with two waiting behind it,
            // taking one leaves 1 + 1 = 2.
            fCore->batch = int32(fBatch->size()) + 1;
            kit::idle_done(1);
            return taken;
        }
    }
    return fCore->queue.RemoveMessage(message) ? message : nullptr;
}

void BLooper::Deliver(std::unique_ptr<BMessage> message)
{
    message->Routing(kit::kit_key()).delivered = true;
    fCurrentMessage = message.get();
    fCurrentOwned = std::move(message);
    BHandler* target = ResolveTarget(fCurrentMessage);
    if (target != nullptr)
        target = ApplyFilters(fCurrentMessage, target);
    // A null target means that the message was filtered out or has no valid handler here; a null
    // fCurrentMessage means that a filter detached it. Neither is dispatched.
    if (target != nullptr && fCurrentMessage != nullptr)
        DispatchMessage(fCurrentMessage, target);
    fCurrentMessage = nullptr;
    // Deletes the message unless DetachCurrentMessage has handed it to someone else.
    fCurrentOwned.reset();
}

BHandler* BLooper::ResolveTarget(BMessage* message)
{
    const kit::MessageRouting& routing = message->Routing(kit::kit_key());
    // Without a fixed target, InputTarget has the first say, then the preferred handler, and the
    // looper itself comes last.
    if (routing.preferredTarget || routing.targetToken < 0) {
        if (BHandler* input = InputTarget(kit::kit_key(), message))
            return input;
        return fPreferred != nullptr ? fPreferred : this;
    }
    BHandler* target = kit::handler_for_token(routing.targetToken);
    // A handler that was deleted or moved to another looper after the message was posted gives
    // null, and the message is dropped.
    return target != nullptr && target->Looper() == this ? target : nullptr;
}

BHandler* BLooper::ApplyFilters(BMessage* message, BHandler* target)
{
    if (fCommonFilters != nullptr) {
        for (int32 i = 0; i < fCommonFilters->CountItems(); i++) {
            // Common filters run before the target's own and may replace the target; later common
            // filters then see the new one.
            if (filter_at(fCommonFilters, i)->Run(message, &target) == B_SKIP_MESSAGE)
                return nullptr;
            if (target == nullptr)
                return nullptr;
        }
    }
    // The target's own filters; a filter that retargets hands the message to the
    // new target's filters.
    for (int hop = 0; hop < kMaxHops; hop++) {
        if (target == nullptr || target->Looper() != this)
            return nullptr;
        BHandler* filtered = target;
        BList* filters = target->FilterList();
        // Stops as soon as a filter changes the target, skipping the old target's remaining
        // filters; the next hop starts with the new target's list.
        for (int32 i = 0; filters != nullptr && i < filters->CountItems() && target == filtered; i++) {
            if (filter_at(filters, i)->Run(message, &target) == B_SKIP_MESSAGE)
                return nullptr;
        }
        if (target == filtered)
            return ResolveSpecifiers(message, target);
    }
    // Reached when the target changed on all kMaxHops rounds, as with two filters that keep
    // handing a message to each other. The message is dropped.
    return nullptr;
}

BHandler* BLooper::ResolveSpecifiers(BMessage* message, BHandler* target)
{
    for (int hop = 0; hop < kMaxHops; hop++) {
        int32 index = -1;
        BMessage specifier;
        int32 form = 0;
        const char* property = nullptr;
        // Failure here ends the walk, as when a message has no specifier to resolve: the handler
        // reached so far gets the message.
        if (message->GetCurrentSpecifier(&index, &specifier, &form, &property) != B_OK)
            return target;
        BHandler* next = target->ResolveSpecifier(message, index, &specifier, form, property);
        // A resolver that cannot go on answers the sender itself and returns null.
        if (next == nullptr || next == target)
            return next;
        if (next->Looper() != this)
            return nullptr;
        target = next;
    }
    return nullptr;
}

void BLooper::DeleteFilters(BList* filters)
{
    if (filters == nullptr)
        return;
    for (int32 i = 0; i < filters->CountItems(); i++)
        delete filter_at(filters, i);
    delete filters;
}

void BLooper::ReleaseConstructionLock()
{
    if (fConstructor < 0)
        return;
    // Releases the hold in the constructing thread's name, since the loop may be started from a
    // different thread. The id is then reset so that this happens only once.
    fCore->lock.ReleaseHeldBy(fConstructor);
    fConstructor = -1;
}

void BLooper::NotifyQuit()
{
    if (fQuitNoticed)
        return;
    fQuitNoticed = true;
    // Copied so that observers run without the mutex held; they may then add or remove observers
    // without deadlocking.
    std::vector<kit::LooperQuitObserver> observers;
    {
        QuitObservers& q = quit_observers();
        std::lock_guard lock(q.mutex);
        for (const auto& entry : q.observers)
            observers.push_back(entry.second);
    }
    for (const auto& observer : observers)
        observer(this);
}
