#pragma once

#include <support/Locker.h>

#include <concepts>

// Holds a lock for the life of a scope: a BLocker, or any object whose bool Lock()
// and Unlock() lock it, such as a looper. IsLocked() tells whether locking worked
// (a looper that has gone away cannot be locked).
class BAutolock {
public:
    explicit BAutolock(BLocker* locker) : BAutolock(locker, 0) {}
    explicit BAutolock(BLocker& locker) : BAutolock(&locker, 0) {}

    template <typename Lockable>
        requires requires(Lockable& object) {
            { object.Lock() } -> std::same_as<bool>;
            object.Unlock();
        }
    explicit BAutolock(Lockable* object) : BAutolock(object, 0)
    {
    }

    template <typename Lockable>
        requires requires(Lockable& object) {
            { object.Lock() } -> std::same_as<bool>;
            object.Unlock();
        }
    explicit BAutolock(Lockable& object) : BAutolock(&object, 0)
    {
    }

    ~BAutolock() { Unlock(); }
    BAutolock(const BAutolock&) = delete;
    BAutolock& operator=(const BAutolock&) = delete;

    bool IsLocked() const { return fLocked; }
    // Unlocks early; the destructor then does nothing.
    void Unlock()
    {
        if (fLocked)
            fUnlock(fObject);
        fLocked = false;
    }

private:
    template <typename Lockable>
    BAutolock(Lockable* object, int)
        : fObject(object),
          fUnlock([](void* locked) { static_cast<Lockable*>(locked)->Unlock(); }),
          fLocked(object != nullptr && object->Lock())
    {
    }

    void* fObject;
    void (*fUnlock)(void*);
    bool fLocked;
};
