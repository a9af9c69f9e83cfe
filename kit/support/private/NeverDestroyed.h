#pragma once

#include <new>
#include <utility>

namespace kit {

// Holds a process-wide object whose destructor never runs. Loopers, runners,
// window threads and the kit's own service threads may still use such an
// object while the process exits and static destruction is under way; an
// object that is never destroyed cannot be used after its end.
//
// Used as a function-local static, so that it is built on first use and its
// construction is thread-safe. A class with a private constructor names
// NeverDestroyed<Class> as a friend.
template <typename T>
class NeverDestroyed {
public:
    template <typename... Args>
    explicit NeverDestroyed(Args&&... args)
    {
        new (fStorage) T(std::forward<Args>(args)...);
    }

    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;
    ~NeverDestroyed() = default;

    T& Get() { return *std::launder(reinterpret_cast<T*>(fStorage)); }
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }

private:
    alignas(T) unsigned char fStorage[sizeof(T)];
};

} // namespace kit
