#pragma once

#include <support/SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;
class BMessageFilter;

enum filter_result {
    B_SKIP_MESSAGE,
    B_DISPATCH_MESSAGE,
};

enum message_delivery {
    B_ANY_DELIVERY,
    B_DROPPED_DELIVERY,
    B_PROGRAMMED_DELIVERY,
};

enum message_source {
    B_ANY_SOURCE,
    B_REMOTE_SOURCE,
    B_LOCAL_SOURCE,
};

typedef filter_result (*filter_hook)(BMessage* message, BHandler** target, BMessageFilter* filter);

// A filter sees the messages of a looper (a common filter) or of one handler
// before they are dispatched, when they match its command, delivery and source.
// It may skip a message or send it to another handler of the same looper by
// changing *target. With a hook, the hook runs instead of Filter.
class BMessageFilter {
public:
    explicit BMessageFilter(uint32 command, filter_hook hook = nullptr);
    BMessageFilter(message_delivery delivery, message_source source, filter_hook hook = nullptr);
    BMessageFilter(message_delivery delivery, message_source source, uint32 command,
        filter_hook hook = nullptr);
    BMessageFilter(const BMessageFilter& other);
    BMessageFilter& operator=(const BMessageFilter& other);
    virtual ~BMessageFilter() = default;

    virtual filter_result Filter(BMessage* message, BHandler** target);

    message_delivery MessageDelivery() const { return fDelivery; }
    message_source MessageSource() const { return fSource; }
    uint32 Command() const { return fCommand; }
    bool FiltersAnyCommand() const { return fAnyCommand; }
    filter_hook FilterFunction() const { return fHook; }
    // The looper whose messages the filter sees; null while not installed.
    BLooper* Looper() const { return fLooper; }

private:
    friend class BHandler;
    friend class BLooper;

    // Whether the message matches, and running the filter on it.
    bool Matches(const BMessage* message) const;
    filter_result Run(BMessage* message, BHandler** target);
    void SetLooper(BLooper* looper) { fLooper = looper; }

    message_delivery fDelivery = B_ANY_DELIVERY;
    message_source fSource = B_ANY_SOURCE;
    uint32 fCommand = 0;
    bool fAnyCommand = true;
    filter_hook fHook = nullptr;
    BLooper* fLooper = nullptr;
};
