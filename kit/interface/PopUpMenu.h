#pragma once

#include <interface/Menu.h>
#include <support/OS.h>

class BWindow;

namespace kit {
class MenuTracker;
}

// A menu that pops up at a point: by itself through Go, or as the menu of a
// menu field. By default it is a radio menu whose holder shows the marked
// item's label.
class BPopUpMenu : public BMenu {
public:
    explicit BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
        menu_layout layout = B_ITEMS_IN_COLUMN);
    explicit BPopUpMenu(BMessage* archive);
    ~BPopUpMenu() override;

    static BArchivable* Instantiate(BMessage* from);

    // Opens the menu with its top left at the screen point and waits until the
    // user chooses an item or closes it. Returns the chosen item, or null. With
    // deliversMessage the item also sends its message. Asynchronously it
    // returns null at once, and the chosen item's message goes out when chosen.
    // With openAnyway the menu stays open when the pointer is released without
    // a choice; without it such a release closes it. Opened on a window's
    // thread, the menu takes that window's keys and pointer while it is open,
    // and the window goes on drawing while its thread waits.
    BMenuItem* Go(BPoint where, bool deliversMessage = false, bool openAnyway = false,
        bool async = false);

    void SetAsyncAutoDestruct(bool on) { fAutoDestruct = on; }
    bool AsyncAutoDestruct() const { return fAutoDestruct; }

private:
    void OpenOnWindow(BWindow* owner, BPoint where, bool deliversMessage, bool openAnyway);
    static void WaitForChoice(sem_id done, BWindow* owner, kit::MenuTracker& tracker,
        bool onLooper);

    bool fAutoDestruct = false;
};
