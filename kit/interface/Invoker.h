#pragma once

#include <memory>
#include <app/Messenger.h>
#include <support/SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

// Something that sends a message to a target when it is used: a control, a menu
// item, an alert. The invoker owns its message. A target named by a handler is
// remembered by the handler's token, so a target that has been deleted receives
// nothing and never crashes the sender.
class BInvoker {
public:
    BInvoker();
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
    BInvoker(BMessage* message, BMessenger target);
    virtual ~BInvoker();
    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage.get(); }
    uint32 Command() const;

    // A handler need not be attached yet; it is looked up when the invoker fires.
    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
    virtual status_t SetTarget(BMessenger messenger);
    bool IsTargetLocal() const;
    BHandler* Target(BLooper** looper = nullptr) const;
    BMessenger Messenger() const;
    // Whether a target has been set at all (it may be gone since).
    bool HasTarget() const { return fTargetToken >= 0 || fMessenger.IsValid(); }

    void SetHandlerForReply(BHandler* handler);
    BHandler* HandlerForReply() const;

    // Sends a copy of the message (or of the given one) with "when" and "source".
    virtual status_t Invoke(BMessage* message = nullptr);

protected:
    // Sends a finished copy to the target.
    status_t Deliver(BMessage& copy) const;

private:
    std::unique_ptr<BMessage> fMessage;
    int32 fTargetToken = -1;
    BMessenger fMessenger;
    int32 fReplyToken = -1;
};
