#pragma once

#include "common/Eventually.h"
#include "player/Orbeat_FrontEnd.h"

namespace test {

// The client as the editor view runs it: no automatic polling, refreshed by the
// caller.
struct PlayerClient {
    PlayerClient() : frontEnd(false, 100000) { frontEnd.Start(); }

    // Refreshes until the client holds what condition wants.
    template <typename Condition>
    bool RefreshUntil(Condition condition)
    {
        return eventually([&] {
            frontEnd.UpdateInfo();
            return condition(frontEnd);
        });
    }

    Orbeat_FrontEnd frontEnd;
};

} // namespace test
