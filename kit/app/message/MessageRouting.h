#pragma once

#include <support/Point.h>
#include <memory>
#include <support/SupportDefs.h>

class BMessage;

namespace kit {

// Sends B_NO_REPLY to a synchronous sender waiting on (team, port) for the reply
// numbered token.
void send_no_reply(team_id team, port_id port, int32 token);

// The duty of a delivered message from a synchronous sender to answer it. Armed
// by the looper that takes the message in; disarmed by the reply. Destroying an
// armed obligation (the message is deleted unanswered) sends B_NO_REPLY, so the
// sender never waits for a message that is gone. A copy owes nothing, and copying
// onto an obligation keeps it; moving hands it over.
class ReplyObligation {
public:
    ReplyObligation() = default;
    ReplyObligation(const ReplyObligation&) {}
    ReplyObligation& operator=(const ReplyObligation&) { return *this; }
    ReplyObligation(ReplyObligation&& other) noexcept { Take(other); }
    ReplyObligation& operator=(ReplyObligation&& other) noexcept
    {
        if (this != &other) {
            Fire();
            Take(other);
        }
        return *this;
    }
    ~ReplyObligation() { Fire(); }

    void Arm(team_id team, port_id port, int32 token)
    {
        fTeam = team;
        fPort = port;
        fToken = token;
        fArmed = true;
    }
    void Disarm() { fArmed = false; }
    bool IsArmed() const { return fArmed; }

private:
    void Take(ReplyObligation& other)
    {
        fTeam = other.fTeam;
        fPort = other.fPort;
        fToken = other.fToken;
        fArmed = other.fArmed;
        other.fArmed = false;
    }
    void Fire()
    {
        if (fArmed) {
            fArmed = false;
            send_no_reply(fTeam, fPort, fToken);
        }
    }

    team_id fTeam = -1;
    port_id fPort = -1;
    int32 fToken = -1;
    bool fArmed = false;
};

// Delivery data of a message: its target, its return address and what happened to
// it on the way. Kept apart from the fields so that copying a message's fields
// never copies a pending reply obligation by accident.
//
// A copy or assignment of a message keeps the routing data exactly as it is, and
// so does flattening: the copy can still be answered or forwarded. The duty to
// answer a waiting sender is the one part that is not copied: the looper that
// takes such a message in arms its obligation, and the message sends B_NO_REPLY
// when it is deleted unanswered. A reply marks replied on the message it answers,
// so replying through a copy does not mark the original.
struct MessageRouting {
    // Target inside the receiving looper: a handler token, or -1 with
    // preferredTarget for the looper's preferred handler.
    int32 targetToken = -1;
    bool preferredTarget = true;

    // Return address: the port, handler token and team replies are sent to.
    team_id replyTeam = -1;
    port_id replyPort = -1;
    int32 replyToken = -1;
    bool replyToPreferred = true;

    // The sender waits for a reply on replyPort (a synchronous send).
    bool sourceWaiting = false;
    // A reply has already been sent for this message.
    bool replied = false;
    // This message is itself a reply.
    bool isReply = false;
    // The message was taken from a looper's queue and handed to a handler.
    bool delivered = false;

    // The team (process id) that sent the message; -1 when not sent yet.
    team_id sourceTeam = -1;

    bool dropped = false;
    BPoint dropPoint;
    BPoint dropOffset;

    // Neither part is flattened: the message this one replies to (kept in this
    // process only), and the pending duty to answer a waiting sender.
    std::shared_ptr<const BMessage> previous;
    ReplyObligation obligation;
};

} // namespace kit
