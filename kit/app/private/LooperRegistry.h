#pragma once

#include <atomic>
#include <memory>
#include <vector>
#include <support/SupportDefs.h>

#include "app/private/LooperLock.h"
#include "app/MessageQueue.h"

class BLooper;
class BWindow;

namespace kit {

// What other threads may hold of a looper: its queue and its lock. The looper
// pointer turns null when the looper is deleted; queue and lock then refuse
// everything, so a sender or locker that raced with the deletion fails cleanly.
struct LooperCore {
    LooperCore(BLooper* owner, int32 portCapacity)
        : capacity(portCapacity), queue(portCapacity), looper(owner)
    {
    }

    const int32 capacity;
    BMessageQueue queue;
    LooperLock lock;
    std::atomic<BLooper*> looper;
    port_id port = -1;
    std::atomic<thread_id> thread{-1};
    // Messages taken out of the queue and not yet dispatched.
    std::atomic<int32> batch{0};
    // Set once by a window as it is made, so that the window list needs no
    // virtual call on a looper that may be going.
    std::atomic<BWindow*> window{nullptr};
    // A looper that is leaving is no longer handed out, and waits for the
    // threads that still hold it (guarded by the registry's lock).
    bool leaving = false;
    int32 holds = 0;
};

using LooperCoreRef = std::shared_ptr<LooperCore>;

// Every looper of the process, in creation order.
//
// Windows handed out by index are held for the calling thread:
// a held looper is not deleted until the thread lets go of it, so that the
// thread may read it (a window's title and name) while it quits. A thread
// holds one looper at a time and lets go when it asks for the next one, when
// it has handled the message it is handling, before it waits for a looper to
// quit, and when it ends. A looper waits for its holders for a second at
// most, so that a thread that holds a looper and then waits for it to go
// delays it instead of waiting for ever.
namespace looper_registry {

void add(const LooperCoreRef& core);
void remove(const LooperCore* core);
LooperCoreRef by_port(port_id port);
LooperCoreRef by_looper(const BLooper* looper);
LooperCoreRef by_thread(thread_id thread);
int32 count();
BLooper* at(int32 index);
std::vector<LooperCoreRef> all();

int32 count_windows();
BWindow* window_at(int32 index);
// The windows not leaving, in creation order, held by nobody.
std::vector<LooperCoreRef> windows();
void release_held();
// Stops handing the looper out, closes its queue (so that a synchronous
// sender learns at once that no answer comes) and waits until no other
// thread holds it (or the limit has passed). Called before the looper is
// taken apart; again is harmless.
void leave(LooperCore* core);

} // namespace looper_registry

} // namespace kit
