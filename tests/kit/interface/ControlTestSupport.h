#pragma once

#include <memory>
#include <mutex>
#include <vector>
#include <app/Looper.h>
#include <app/Message.h>
#include <interface/PopUpMenu.h>

namespace test {

// A running looper that keeps a copy of every message it receives, quit when
// the test ends. Read after wait_for_idle.
class Inbox {
public:
    Inbox();
    ~Inbox();
    Inbox(const Inbox&) = delete;
    Inbox& operator=(const Inbox&) = delete;

    BLooper* Looper() const { return fLooper; }
    std::vector<BMessage> Messages() const;
    std::vector<uint32> Commands() const;

private:
    class Keeper;
    BLooper* fLooper;
    std::shared_ptr<std::mutex> fLock;
    std::shared_ptr<std::vector<BMessage>> fMessages;
};

// A pop-up menu of the items "one" and "two", which send 'one' and 'two' to the inbox.
class ContextMenu : public BPopUpMenu {
public:
    explicit ContextMenu(const Inbox& inbox);
};

} // namespace test
