#include "app/private/LooperRegistry.h"

#include <algorithm>
#include <mutex>
#include "support/private/NeverDestroyed.h"

namespace kit::looper_registry {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<LooperCoreRef> cores;
};

Registry& registry()
{
    static NeverDestroyed<Registry> siRegistry;
    return *siRegistry;
}

template <typename Predicate> LooperCoreRef find(Predicate matches)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = std::find_if(r.cores.begin(), r.cores.end(), matches);
    return found == r.cores.end() ? nullptr : *found;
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
    return int32(r.cores.size());
}

BLooper* at(int32 index)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (index < 0 || size_t(index) >= r.cores.size())
        return nullptr;
    return r.cores[index]->looper.load();
}

std::vector<LooperCoreRef> all()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.cores;
}

} // namespace kit::looper_registry
