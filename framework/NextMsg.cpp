/*
 * Stores a follow-up message and its handler in a request, passes the pair on to another request,
 * and sends it when asked. Both fields have to be present for the pair to count.
 */
#include "framework/NextMsg.h"

#include <app/Handler.h>
#include <app/Message.h>
#include <app/Messenger.h>

namespace tovali {

namespace {

constexpr const char* kNextMsg = "NextMsg";
constexpr const char* kNextMsgTarget = "NextMsgTgt";

bool find_next_msg(const BMessage& request, BMessage* next, void** target)
{
    return request.FindMessage(kNextMsg, next) == B_OK
        && request.FindPointer(kNextMsgTarget, target) == B_OK;
}

} // namespace

bool add_next_msg(BMessage* request, const BMessage& next, const BHandler* target)
{
    request->AddMessage(kNextMsg, &next);
    request->AddPointer(kNextMsgTarget, target);
    return true;
}

bool invoke_next_msg(const BMessage* request)
{
    BMessage next;
    void* target = nullptr;
    // The order matters: the pointer is read only from a local request, and it has to pass the
    // live handler check before BMessenger uses it.
    if (request == nullptr || request->IsSourceRemote() || !find_next_msg(*request, &next, &target)
        || !kit::is_live_handler(target))
        return false;
    BMessenger messenger(static_cast<const BHandler*>(target));
    return messenger.SendMessage(&next, static_cast<BHandler*>(nullptr)) == B_OK;
}

bool copy_next_msg(BMessage* destination, const BMessage& source)
{
    BMessage next;
    void* target = nullptr;
    // Looking up both fields first keeps a half-filled source from leaving a lone field in the
    // destination.
    if (!find_next_msg(source, &next, &target))
        return false;
    destination->AddMessage(kNextMsg, &next);
    destination->AddPointer(kNextMsgTarget, target);
    return true;
}

} // namespace tovali
