/*
 * Collects messages for the control tests and builds a small menu that sends to the collector. The
 * looper's thread appends to a vector under a mutex, and the test's thread copies the vector under
 * the same mutex. Looper and Inbox share ownership of both, so they last until the later of the
 * two is gone.
 */
#include "ControlTestSupport.h"

#include <interface/MenuItem.h>

namespace test {

class Inbox::Keeper : public BLooper {
public:
    Keeper(std::shared_ptr<std::mutex> lock, std::shared_ptr<std::vector<BMessage>> messages)
        : BLooper("inbox"), fLock(std::move(lock)), fMessages(std::move(messages))
    {
    }

    void MessageReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> guard(*fLock);
        fMessages->push_back(*message);
    }

private:
    std::shared_ptr<std::mutex> fLock;
    std::shared_ptr<std::vector<BMessage>> fMessages;
};

Inbox::Inbox()
    : fLock(std::make_shared<std::mutex>()), fMessages(std::make_shared<std::vector<BMessage>>())
{
    fLooper = new Keeper(fLock, fMessages);
    fLooper->Run();
}

Inbox::~Inbox()
{
    // Quit must be called with the looper locked, and it also deletes the looper, so no delete
    // follows.
    if (fLooper->Lock())
        fLooper->Quit();
}

std::vector<BMessage> Inbox::Messages() const
{
    std::lock_guard<std::mutex> guard(*fLock);
    return *fMessages;
}

std::vector<uint32> Inbox::Commands() const
{
    std::vector<uint32> commands;
    for (const BMessage& message : Messages())
        commands.push_back(message.what);
    return commands;
}

ContextMenu::ContextMenu(const Inbox& inbox) : BPopUpMenu("context", false, false)
{
    AddItem(new BMenuItem("one", new BMessage('one')));
    AddItem(new BMenuItem("two", new BMessage('two')));
    SetTargetForItems(inbox.Looper());
}

} // namespace test
