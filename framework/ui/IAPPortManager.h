#pragma once

#include <app/Messenger.h>
#include <atomic>

#include "framework/Thread.h"

namespace tovali {

// The thread that serves the common-preferences port: it reads the requests
// that the applications of the maker write to it and hands each one that
// rebuilds into a message to the window's view.
class TIAPPortManager : public TThread {
public:
    static constexpr port_id kNotCreated = -400;
    static constexpr port_id kCreateFailed = -500;

    explicit TIAPPortManager(BMessenger target);
    ~TIAPPortManager() override;

    port_id Port() const { return fPort; }
    // Writes an empty message, so that a wait on the port ends.
    status_t PreventBlocking() const;

protected:
    int32 Execute() override;

private:
    void Forward(const char* bytes, ssize_t size);

    std::atomic<port_id> fPort{kNotCreated};
    BMessenger fTarget;
};

} // namespace tovali
