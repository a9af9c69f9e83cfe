#pragma once

#include <functional>
#include <vector>
#include <app/Handler.h>
#include <interface/Rect.h>

class BMenu;
class BMenuItem;
class BMessage;
class BWindow;

namespace kit {

class MenuWindow;

// Tracks the menus open from one bar (a menu bar, or the bar inside a menu
// field) or one pop-up menu. It runs as a handler of the looper that owns the
// menus, so it reads them on their own thread; each open menu shows as a
// MenuWindow that reports the pointer back here. Pointer: press-drag-release
// and click-click both choose; a press outside every menu closes them all,
// also one in another of the program's windows. Keys (given here by the
// window while menus are open, or handed over by the window that waits for a
// pop-up): Up and Down in a menu, Left and Right across the bar and in and out
// of sub-menus, Enter or Space chooses, Escape closes, a letter chooses the
// first item that starts with it.
class MenuTracker : public BHandler {
public:
    // A tracker for the menus of a bar; the bar is null for a pop-up.
    explicit MenuTracker(BMenu* bar);
    ~MenuTracker() override;

    bool IsOpen() const { return !fLevels.empty(); }
    // Opens the menu of the bar's title; byKeyboard lights its first item.
    void OpenFromBar(int32 index, bool byKeyboard, bool pointerHeld, BPoint screenWhere = BPoint());
    // A pop-up opened anyway stays open when the pointer is released without
    // a choice; otherwise that release closes it. Tracked on a window's
    // thread, the pop-up takes that window's keys and pointer while open.
    void OpenPopUp(BMenu* menu, BPoint screenWhere, bool openAnyway);
    // Closes every open menu; the chosen item (or null) is invoked after.
    void Close(BMenuItem* chosen);

    // The owner window's input while menus are open; true when taken.
    bool KeyDown(BMessage* message);
    bool PointerInOwner(BMessage* message, BWindow* owner);

    // A menu of this tracker changes or goes away: the menus close.
    void MenuChanged(BMenu* menu);
    void MenuGoing(BMenu* menu);

    // A press in a window that shows none of the open menus and is none of
    // their owners: every open menu of the program closes. True when some
    // were open, so that the press is theirs and not the window's.
    static bool CloseAllForPressElsewhere();

    // Called with the chosen item (or null) once the menus are closed.
    std::function<void(BMenuItem*)> onClosed;
    // Whether choosing an item sends its message (a pop-up's Go may say no).
    bool deliverMessages = true;

    void MessageReceived(BMessage* message) override;

    // For the test harness: the window showing an open menu, or null.
    MenuWindow* WindowOf(const BMenu* menu) const;
    BMenu* Bar() const { return fBar; }

private:
    struct Level {
        BMenu* menu;
        MenuWindow* window;
        BRect frame;
        int32 selected;
    };

    void OpenLevel(BMenu* menu, BPoint screenLeftTop, bool selectFirst);
    void CloseLevelsAbove(size_t keep);
    void Select(size_t level, int32 index, bool openSubmenu);
    void Pointer(uint32 kind, BPoint screen, uint32 buttons);
    void SwitchBarTitle(int32 index, bool byKeyboard);
    void MoveInLevel(int32 step);
    void Activate(BMenuItem* item, bool byKeyboard);
    bool ChooseByLetter(uint32 letter);
    int32 LevelAt(BPoint screen) const;
    int32 BarTitleAt(BPoint screen) const;
    void Finish(BMenuItem* chosen);
    void SetListedAsOpen(bool open);

    BMenu* fBar;
    std::vector<Level> fLevels;
    bool fSticky = false;
    bool fDragged = false;
    bool fClosing = false;
    BPoint fPressedAt;
};

} // namespace kit
