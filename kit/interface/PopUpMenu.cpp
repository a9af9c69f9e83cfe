#include <interface/PopUpMenu.h>

#include <memory>
#include <app/AppDefs.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/private/Idle.h>
#include <interface/MenuItem.h>
#include <interface/MenuTracker.h>
#include <interface/MenuWindow.h>
#include <interface/Window.h>
#include <interface/ViewArchive.h>
#include <support/OS.h>

namespace {

const bool sRegistered = kit::register_archivable("BPopUpMenu", &BPopUpMenu::Instantiate) == B_OK;

constexpr uint32 kOpen = 'popn';
// How often a window's thread that waits for its pop-up passes its input on.
constexpr bigtime_t kInputPoll = 10000;

// The looper a pop-up is tracked on while Go runs, so that the caller's thread
// (which may be a window's) can wait without holding up the tracking.
class PopUpLooper : public BLooper {
public:
    PopUpLooper(BPopUpMenu* menu, BPoint where, bool deliver, bool openAnyway)
        : BLooper("pop-up menu"), fMenu(menu), fWhere(where), fOpenAnyway(openAnyway),
          fTracker(nullptr)
    {
        fTracker.deliverMessages = deliver;
        AddHandler(&fTracker);
    }

    ~PopUpLooper() override { RemoveHandler(&fTracker); }

    kit::MenuTracker& Tracker() { return fTracker; }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kOpen) {
            fTracker.OpenPopUp(fMenu, fWhere, fOpenAnyway);
            return;
        }
        BLooper::MessageReceived(message);
    }

private:
    BPopUpMenu* fMenu;
    BPoint fWhere;
    bool fOpenAnyway;
    kit::MenuTracker fTracker;
};

} // namespace

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked, menu_layout layout)
    : BMenu(name, layout)
{
    SetRadioMode(radioMode);
    if (labelFromMarked)
        SetLabelFromMarked(true);
}

BPopUpMenu::BPopUpMenu(BMessage* archive) : BMenu(archive) {}

BPopUpMenu::~BPopUpMenu() = default;

BArchivable* BPopUpMenu::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BPopUpMenu>(from, "BPopUpMenu");
}

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool openAnyway, bool async)
{
    // The window whose thread opens the pop-up gives it its keys and pointer.
    BLooper* caller = BLooper::LooperForThread(find_thread(nullptr));
    auto* owner = dynamic_cast<BWindow*>(caller);
    auto* looper = new PopUpLooper(this, where, deliversMessage, openAnyway);
    sem_id done = async ? -1 : create_sem(0, "pop-up chosen");
    auto chosen = std::make_shared<BMenuItem*>(nullptr);
    bool destruct = async && fAutoDestruct;
    uint32 serial = owner != nullptr ? owner->StartPopUpInput(BMessenger(&looper->Tracker())) : 0;
    BMessenger ownerMessenger = owner != nullptr ? BMessenger(owner) : BMessenger();
    bool waiterCounts = caller != nullptr;
    looper->Tracker().onClosed = [looper, done, chosen, destruct, ownerMessenger, serial,
                                     waiterCounts, this](BMenuItem* item) {
        *chosen = item;
        if (done >= 0) {
            // The waiting looper's message counts again from here, so that
            // the process is not idle between this and the waiter waking.
            if (waiterCounts)
                kit::idle_add(1);
            release_sem(done);
            return;
        }
        BMessage closed(kit::kPopUpClosed);
        closed.AddInt32("serial", int32(serial));
        ownerMessenger.SendMessage(&closed, static_cast<BHandler*>(nullptr), 0);
        looper->PostMessage(B_QUIT_REQUESTED);
        if (destruct)
            delete this;
    };
    looper->Run();
    looper->PostMessage(kOpen);
    if (async)
        return nullptr;
    WaitForChoice(done, owner, caller != nullptr);
    delete_sem(done);
    if (owner != nullptr)
        owner->EndPopUpInput(serial);
    if (looper->Lock())
        looper->Quit();
    return *chosen;
}

void BPopUpMenu::WaitForChoice(sem_id done, BWindow* owner, bool onLooper)
{
    // A looper that waits for the user is not busy: the message it is
    // handling stops counting until the choice is made (the menu counts it
    // again as it closes).
    if (onLooper)
        kit::idle_done(1);
    // The owner's input goes to the menu and its drawing goes on meanwhile.
    while (acquire_sem_etc(done, 1, B_RELATIVE_TIMEOUT, kInputPoll) == B_TIMED_OUT) {
        if (owner != nullptr) {
            owner->ForwardWaitingInputToPopUp();
            owner->UpdateIfNeeded();
        }
    }
}
