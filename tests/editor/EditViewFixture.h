#pragma once

#include <list>
#include <string>
#include <vector>
#include <interface/Window.h>

#include "framework/LLT.h"
#include "core/Pref.h"

namespace test {

// A plain window that holds one edit view and writes down the status texts
// ('Sssr') it is sent, as the main window would pass them on.
class StatusWindow : public BWindow {
public:
    StatusWindow();
    void MessageReceived(BMessage* message) override;
    // The status texts so far, read under the window's lock.
    std::vector<std::string> Texts();

private:
    std::vector<std::string> fTexts;
};

// The shared preferences and the built-in language the views read.
struct ViewGlobals {
    ViewGlobals();
    ~ViewGlobals();
    TPref pref;
    TLLT table;
};

// Shows view in a new StatusWindow, focused; the window is quit with the fixture.
struct ShownView {
    ShownView(BView* view);
    ~ShownView();
    StatusWindow* window;
};

std::list<std::string> lines(std::initializer_list<const char*> texts);

} // namespace test
