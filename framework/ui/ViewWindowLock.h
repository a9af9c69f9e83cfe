#pragma once

#include <interface/View.h>
#include <interface/Window.h>

// Locks the window of a view for a scope when the view is in one; a view that
// is in no window needs no lock. IsLocked() is false only when the view's window
// could not be locked.
class TViewWindowLock {
public:
    explicit TViewWindowLock(BView* view)
        : fWindow(view->Window()), fLocked(fWindow == nullptr || fWindow->Lock())
    {
    }
    ~TViewWindowLock()
    {
        if (fWindow != nullptr && fLocked)
            fWindow->Unlock();
    }
    TViewWindowLock(const TViewWindowLock&) = delete;
    TViewWindowLock& operator=(const TViewWindowLock&) = delete;

    bool IsLocked() const { return fLocked; }

private:
    BWindow* fWindow;
    bool fLocked;
};
