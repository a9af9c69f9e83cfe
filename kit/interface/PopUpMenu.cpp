#include <interface/PopUpMenu.h>

#include <app/AppDefs.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/private/Idle.h>
#include <interface/MenuItem.h>
#include <interface/MenuTracker.h>
#include <interface/Window.h>
#include <interface/ViewArchive.h>
#include <support/OS.h>

namespace {

const bool sRegistered = kit::register_archivable("BPopUpMenu", &BPopUpMenu::Instantiate) == B_OK;

// How often a window's thread that waits for its pop-up hands its input over.
constexpr bigtime_t kInputPoll = 10000;

// The looper a pop-up is tracked on while Go waits, so that the caller's thread
// (which may be a window's) can wait without holding up the tracking; also the
// one of an asynchronous pop-up opened on a thread that is no window's.
class PopUpLooper : public BLooper {
public:
    explicit PopUpLooper(bool deliver) : BLooper("pop-up menu"), fTracker(nullptr)
    {
        fTracker.deliverMessages = deliver;
        AddHandler(&fTracker);
    }

    ~PopUpLooper() override { RemoveHandler(&fTracker); }

    kit::MenuTracker& Tracker() { return fTracker; }

private:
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
    BLooper* caller = BLooper::LooperForThread(find_thread(nullptr));
    auto* owner = dynamic_cast<BWindow*>(caller);
    if (async && owner != nullptr) {
        OpenOnWindow(owner, where, deliversMessage, openAnyway);
        return nullptr;
    }
    // The looper is still locked by its construction: the menu opens before
    // the looper's thread, or the window's input, can reach the tracker.
    auto* looper = new PopUpLooper(deliversMessage);
    kit::MenuTracker& tracker = looper->Tracker();
    if (async) {
        bool destruct = fAutoDestruct;
        tracker.onClosed = [looper, destruct, this](BMenuItem*) {
            looper->PostMessage(B_QUIT_REQUESTED);
            if (destruct)
                delete this;
        };
        tracker.OpenPopUp(this, where, openAnyway);
        looper->Run();
        return nullptr;
    }
    sem_id done = create_sem(0, "pop-up chosen");
    BMenuItem* chosen = nullptr;
    bool waiterCounts = caller != nullptr;
    tracker.onClosed = [done, &chosen, waiterCounts](BMenuItem* item) {
        chosen = item;
        // The waiting looper's message counts again from here, so that the
        // process is not idle between this and the waiter waking.
        if (waiterCounts)
            kit::idle_add(1);
        release_sem(done);
    };
    tracker.OpenPopUp(this, where, openAnyway);
    looper->Run();
    WaitForChoice(done, owner, tracker, caller != nullptr);
    delete_sem(done);
    if (looper->Lock())
        looper->Quit();
    return chosen;
}

void BPopUpMenu::OpenOnWindow(BWindow* owner, BPoint where, bool deliversMessage, bool openAnyway)
{
    // Tracked on the window's own thread, as the menus of its bars are, the
    // pop-up has the window's keys while it is open and the window has them
    // again from the moment it closes, in the order they were typed.
    kit::MenuTracker& tracker = owner->NewPopUpTracker();
    tracker.deliverMessages = deliversMessage;
    if (fAutoDestruct)
        tracker.onClosed = [this](BMenuItem*) { delete this; };
    tracker.OpenPopUp(this, where, openAnyway);
}

void BPopUpMenu::WaitForChoice(sem_id done, BWindow* owner, kit::MenuTracker& tracker,
    bool onLooper)
{
    // A looper that waits for the user is not busy: the message it is
    // handling stops counting until the choice is made (the menu counts it
    // again as it closes).
    if (onLooper)
        kit::idle_done(1);
    // The owner's input goes to the menu and its drawing goes on meanwhile.
    while (acquire_sem_etc(done, 1, B_RELATIVE_TIMEOUT, kInputPoll) == B_TIMED_OUT) {
        if (owner != nullptr) {
            owner->HandWaitingInputTo(tracker);
            owner->UpdateIfNeeded();
        }
    }
}
