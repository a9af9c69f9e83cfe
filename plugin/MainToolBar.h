#pragma once

#include <support/SupportDefs.h>

class BHandler;
class TToolBar;

// The buttons of the editor window's tool bar, left to right: open the playing
// song's lyrics, open, save, fine-shift all time tags, the four modes (a radio
// group), help and About, in groups parted by separators. Each button is named
// after its picture, a 'RAWT' resource of the add-on.
struct MainToolBarTargets {
    BHandler* view;
    BHandler* window;
    BHandler* commMan;
};

// The button of mode 0; the buttons of modes 1 to 3 follow it.
constexpr const char* kFirstModeButton = "TBTagInputExtMode";

// Adds the buttons and separators. A picture that cannot be read leaves its
// button without one.
void add_main_tool_buttons(TToolBar* bar, const MainToolBarTargets& targets);
// Gives every button its tip: the plain language text of its command.
void set_main_tool_tips(TToolBar* bar);
