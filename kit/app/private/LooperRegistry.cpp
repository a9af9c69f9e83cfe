#include "app/private/LooperRegistry.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include "support/private/KitKeyMaker.h"
#include "support/private/NeverDestroyed.h"

namespace kit::looper_registry {

namespace {

// A reader reads a window's title in far less; a thread that still holds a
// looper after this has moved on to other things (waiting, perhaps, for the
// very looper it holds to go), and no longer keeps the looper from going.
constexpr std::chrono::seconds kHoldLimit{1};

struct Registry {
    std::mutex mutex;
    std::vector<LooperCoreRef> cores;
    // Signalled whenever a thread lets go of a looper.
    std::condition_variable released;
};

Registry& registry()
{
    static NeverDestroyed<Registry> siRegistry;
    return *siRegistry;
}

// The looper the calling thread holds; a thread that ends lets go of it.
struct HeldSlot {
    LooperCoreRef core;
    ~HeldSlot() { release_held(); }
};

thread_local HeldSlot tHeld;

// Call with the registry locked.
void let_go(Registry& r)
{
    if (tHeld.core == nullptr)
        return;
    tHeld.core->holds--;
    tHeld.core.reset();
    r.released.notify_all();
}

template <typename Predicate> LooperCoreRef find(Predicate matches)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = std::find_if(r.cores.begin(), r.cores.end(), matches);
    return found == r.cores.end() ? nullptr : *found;
}

bool is_window(const LooperCore& core)
{
    return core.window.load() != nullptr;
}

// The index-th window that is not leaving, held for the calling thread. Call
// with the registry locked.
LooperCoreRef hold_window_at(Registry& r, int32 index)
{
    let_go(r);
    if (index < 0)
        return nullptr;
    for (const LooperCoreRef& core : r.cores) {
        if (core->leaving || !is_window(*core) || index-- > 0)
            continue;
        tHeld.core = core;
        core->holds++;
        return core;
    }
    return nullptr;
}

} // namespace

void add(const LooperCoreRef& core)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.cores.push_back(core);
}

void remove(const LooperCore* core)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.cores, [core](const LooperCoreRef& entry) { return entry.get() == core; });
}

LooperCoreRef by_port(port_id port)
{
    return find([port](const LooperCoreRef& core) { return core->port == port; });
}

LooperCoreRef by_looper(const BLooper* looper)
{
    return find([looper](const LooperCoreRef& core) { return core->looper.load() == looper; });
}

LooperCoreRef by_thread(thread_id thread)
{
    if (thread < 0)
        return nullptr;
    return find([thread](const LooperCoreRef& core) { return core->thread.load() == thread; });
}

int32 count()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return int32(std::count_if(r.cores.begin(), r.cores.end(),
        [](const LooperCoreRef& core) { return !core->leaving; }));
}

BLooper* at(int32 index)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const LooperCoreRef& core : r.cores) {
        if (!core->leaving && index-- == 0)
            return core->looper.load();
    }
    return nullptr;
}

int32 count_windows()
{
    return int32(windows().size());
}

BWindow* window_at(int32 index)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    LooperCoreRef core = hold_window_at(r, index);
    return core != nullptr ? core->window.load() : nullptr;
}

std::vector<LooperCoreRef> windows()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<LooperCoreRef> found;
    for (const LooperCoreRef& core : r.cores) {
        if (!core->leaving && is_window(*core))
            found.push_back(core);
    }
    return found;
}

void release_held()
{
    if (tHeld.core == nullptr)
        return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    let_go(r);
}

void leave(LooperCore* core)
{
    Registry& r = registry();
    {
        std::unique_lock lock(r.mutex);
        core->leaving = true;
        if (tHeld.core.get() == core)
            let_go(r);
    }
    core->queue.Close(kit_key());
    std::unique_lock lock(r.mutex);
    r.released.wait_for(lock, kHoldLimit, [core] { return core->holds == 0; });
}

std::vector<LooperCoreRef> all()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.cores;
}

} // namespace kit::looper_registry
