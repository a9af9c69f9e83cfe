#include <interface/PopUpMenu.h>

#include <memory>
#include <app/AppDefs.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <interface/MenuItem.h>
#include <interface/MenuTracker.h>
#include <interface/ViewArchive.h>
#include <support/OS.h>

namespace {

const bool sRegistered = kit::register_archivable("BPopUpMenu", &BPopUpMenu::Instantiate) == B_OK;

constexpr uint32 kOpen = 'popn';

// The looper a pop-up is tracked on while Go runs, so that the caller's thread
// (which may be a window's) can wait without holding up the tracking.
class PopUpLooper : public BLooper {
public:
    PopUpLooper(BPopUpMenu* menu, BPoint where, bool deliver)
        : BLooper("pop-up menu"), fMenu(menu), fWhere(where), fTracker(nullptr)
    {
        fTracker.deliverMessages = deliver;
        AddHandler(&fTracker);
    }

    ~PopUpLooper() override { RemoveHandler(&fTracker); }

    kit::MenuTracker& Tracker() { return fTracker; }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kOpen) {
            fTracker.OpenPopUp(fMenu, fWhere, false);
            return;
        }
        BLooper::MessageReceived(message);
    }

private:
    BPopUpMenu* fMenu;
    BPoint fWhere;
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

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool, bool async)
{
    auto* looper = new PopUpLooper(this, where, deliversMessage);
    sem_id done = async ? -1 : create_sem(0, "pop-up chosen");
    auto chosen = std::make_shared<BMenuItem*>(nullptr);
    bool destruct = async && fAutoDestruct;
    looper->Tracker().onClosed = [looper, done, chosen, destruct, this](BMenuItem* item) {
        *chosen = item;
        if (done >= 0) {
            release_sem(done);
            return;
        }
        looper->PostMessage(B_QUIT_REQUESTED);
        if (destruct)
            delete this;
    };
    looper->Run();
    looper->PostMessage(kOpen);
    if (async)
        return nullptr;
    acquire_sem(done);
    delete_sem(done);
    if (looper->Lock())
        looper->Quit();
    return *chosen;
}
