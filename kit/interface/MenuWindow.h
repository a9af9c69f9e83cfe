#pragma once

#include <string>
#include <vector>
#include <app/Messenger.h>
#include <interface/Window.h>

namespace kit {

// What a menu window shows of one item: a copy taken on the thread that owns
// the menu, so the menu window's own thread never reads the live menu.
struct MenuRowSnapshot {
    BRect frame;
    std::string label;
    std::string shortcut;
    bool enabled = true;
    bool marked = false;
    bool submenu = false;
    bool separator = false;
};

// The code of the pointer reports a menu window sends its tracker: "kind" is
// the pointer message's code, "where" the point on the screen, "buttons" held.
constexpr uint32 kMenuPointer = 'mnpt';

// An open menu: a borderless floating window that never takes the focus from
// the window it was opened from. It draws its rows and reports the pointer to
// the tracker; the tracker decides everything else.
class MenuWindow : public BWindow {
public:
    MenuWindow(BRect frame, const char* title, std::vector<MenuRowSnapshot> rows,
        BMessenger tracker);

    void DispatchMessage(BMessage* message, BHandler* handler) override;

    // Call with the window locked.
    void SetSelected(int32 index);
    int32 Selected() const;

private:
    BMessenger fTracker;
};

} // namespace kit
