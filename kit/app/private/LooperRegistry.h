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
    // The looper as a window, null for other loopers. Lists of windows read it
    // rather than asking the looper, whose destructors may be running on its
    // own thread meanwhile; it turns null before they start.
    std::atomic<BWindow*> window{nullptr};
    port_id port = -1;
    std::atomic<thread_id> thread{-1};
    // Messages taken out of the queue and not yet dispatched.
    std::atomic<int32> batch{0};
};

using LooperCoreRef = std::shared_ptr<LooperCore>;

// Every looper of the process, in creation order.
namespace looper_registry {

void add(const LooperCoreRef& core);
void remove(const LooperCore* core);
LooperCoreRef by_port(port_id port);
LooperCoreRef by_looper(const BLooper* looper);
LooperCoreRef by_thread(thread_id thread);
int32 count();
BLooper* at(int32 index);
std::vector<LooperCoreRef> all();

} // namespace looper_registry

} // namespace kit
