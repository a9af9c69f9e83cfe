#pragma once

#include <memory>
#include <support/KitKey.h>
#include <support/SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

namespace kit {
struct MessageRouting;
}

// An address of a handler or looper, in this process or another one: the target's
// team (process id), the port of its looper in that team, and the handler's token
// (-1 with preferred for the looper's preferred handler). A messenger is a value;
// it stays valid only while its target's looper exists.
class BMessenger {
public:
    BMessenger();
    BMessenger(const BHandler* handler, const BLooper* looper = nullptr, status_t* result = nullptr);
    // The running application with this signature; team -1 means any instance.
    BMessenger(const char* signature, team_id team = -1, status_t* result = nullptr);
    BMessenger(const BMessenger& other) = default;
    BMessenger& operator=(const BMessenger& other) = default;
    ~BMessenger() = default;

    // A messenger made of its raw parts, as flattened messages carry it. For
    // the kit only.
    BMessenger(kit::KitKey, team_id team, port_id port, int32 token, bool preferred)
        : fTeam(team), fPort(port), fHandlerToken(token), fPreferred(preferred) {}

    bool IsTargetLocal() const;
    BHandler* Target(BLooper** looper) const;
    bool LockTarget() const;
    status_t LockTargetWithTimeout(bigtime_t timeout) const;
    bool IsValid() const;
    team_id Team() const { return fTeam; }

    status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
    status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
        bigtime_t timeout = B_INFINITE_TIMEOUT) const;
    status_t SendMessage(BMessage* message, BMessenger replyTo,
        bigtime_t timeout = B_INFINITE_TIMEOUT) const;
    status_t SendMessage(uint32 command, BMessage* reply) const;
    status_t SendMessage(BMessage* message, BMessage* reply,
        bigtime_t deliveryTimeout = B_INFINITE_TIMEOUT,
        bigtime_t replyTimeout = B_INFINITE_TIMEOUT) const;

    bool operator==(const BMessenger& other) const;
    bool operator!=(const BMessenger& other) const { return !(*this == other); }

    // The raw parts, for flattening. For the kit only.
    port_id Port(kit::KitKey) const { return fPort; }
    int32 Token(kit::KitKey) const { return fHandlerToken; }
    bool IsPreferredTarget(kit::KitKey) const { return fPreferred; }

private:
    void Address(kit::MessageRouting& routing) const;
    status_t Deliver(std::unique_ptr<BMessage> message, bigtime_t timeout) const;

    team_id fTeam = -1;
    port_id fPort = -1;
    int32 fHandlerToken = -1;
    bool fPreferred = false;
};
