#pragma once

#include <memory>
#include <support/SupportDefs.h>

class BMessage;

namespace kit {

struct ReplySlot;

// Where a thread waits for the reply to its synchronous send. Each thread has
// one, made when it first sends synchronously: a port id that names it in the
// return address, a slot that senders in this process fill directly, and a named
// port for replies from other processes. Every send has its own number, carried
// as the reply token, so a late reply to an earlier send is never taken for the
// answer to the current one.
class ReplyChannel {
public:
    static ReplyChannel& ForThisThread();
    ~ReplyChannel();

    port_id Id() const { return fId; }
    // Starts a new exchange and returns its number.
    int32 Begin(bool remote);
    // Waits for the reply numbered serial; B_TIMED_OUT when none comes in time.
    status_t Wait(int32 serial, bool remote, bigtime_t timeout, BMessage* reply);
    // Forgets an exchange that will not be waited for.
    void Abandon();

    // Hands a reply to a waiting thread of this process; false when nobody waits
    // for that number.
    static bool Post(port_id id, int32 serial, std::unique_ptr<BMessage> reply);

private:
    ReplyChannel();
    status_t WaitLocal(bigtime_t timeout, BMessage* reply);
    status_t WaitRemote(int32 serial, bigtime_t timeout, BMessage* reply);

    port_id fId = -1;
    port_id fPublished = -1;
    int32 fSerial = 0;
    std::shared_ptr<ReplySlot> fSlot;
};

} // namespace kit
