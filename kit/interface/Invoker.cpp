/*
 * Holds a message and sends copies of it to a target. The target is kept either as a handler's
 * token or as a messenger, and setting one clears the other; a token of -1 means that the
 * messenger counts. Invoke stamps a copy and passes it to Deliver, which resolves the target only
 * then, through Messenger.
 */
#include <interface/Invoker.h>

#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <support/OS.h>
#include "support/private/KitKeyMaker.h"

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message)
{
    SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target) : fMessage(message)
{
    SetTarget(target);
}

BInvoker::~BInvoker() = default;

status_t BInvoker::SetMessage(BMessage* message)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the message and keep a
    // dangling pointer.
    if (message != fMessage.get())
        fMessage.reset(message);
    return B_OK;
}

uint32 BInvoker::Command() const
{
    return fMessage ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
    // Clearing both first means that a null handler or a mismatch leaves no target rather than the
    // old one.
    fMessenger = BMessenger();
    fTargetToken = -1;
    if (handler == nullptr && looper != nullptr)
        handler = looper;
    if (handler == nullptr)
        return B_OK;
    // A handler with no looper yet is accepted; only one attached to a different looper is
    // refused.
    if (looper != nullptr && handler->Looper() != nullptr && handler->Looper() != looper)
        return B_MISMATCHED_VALUES;
    fTargetToken = handler->Token(kit::kit_key());
    return B_OK;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
    fTargetToken = -1;
    fMessenger = messenger;
    return B_OK;
}

bool BInvoker::IsTargetLocal() const
{
    return fTargetToken >= 0 || fMessenger.IsTargetLocal();
}

BHandler* BInvoker::Target(BLooper** looper) const
{
    if (fTargetToken < 0)
        return fMessenger.Target(looper);
    BHandler* handler = kit::handler_for_token(fTargetToken);
    if (looper != nullptr)
        *looper = handler != nullptr ? handler->Looper() : nullptr;
    return handler;
}

BMessenger BInvoker::Messenger() const
{
    if (fTargetToken < 0)
        return fMessenger;
    BHandler* handler = kit::handler_for_token(fTargetToken);
    // A handler outside a looper cannot be sent anything, so the empty messenger makes Deliver
    // return B_BAD_PORT_ID.
    if (handler == nullptr || handler->Looper() == nullptr)
        return BMessenger();
    return BMessenger(handler);
}

void BInvoker::SetHandlerForReply(BHandler* handler)
{
    fReplyToken = handler != nullptr ? handler->Token(kit::kit_key()) : -1;
}

BHandler* BInvoker::HandlerForReply() const
{
    return fReplyToken >= 0 ? kit::handler_for_token(fReplyToken) : nullptr;
}

status_t BInvoker::Invoke(BMessage* message)
{
    BMessage* source = message != nullptr ? message : fMessage.get();
    if (source == nullptr)
        return B_BAD_VALUE;
    // The stamps go on a copy, so the stored message does not gather another "when" at each use.
    BMessage copy(*source);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    return Deliver(copy);
}

status_t BInvoker::Deliver(BMessage& copy) const
{
    BMessenger target = Messenger();
    if (!target.IsValid())
        return B_BAD_PORT_ID;
    return target.SendMessage(&copy, HandlerForReply());
}
