/*
 * Gives an edit view what it needs to run in a test. ViewGlobals points gPref and gLLT at its own
 * members and clears them when it goes, so it has to outlive the views that read them. ShownView
 * puts one view in a StatusWindow, which collects status texts.
 */
#include "EditViewFixture.h"

#include <app/Message.h>
#include <gtest/gtest.h>
#include <harness/Harness.h>
#include <interface/View.h>

#include "core/Language.h"
#include "core/MessageCodes.h"
#include "core/VorlaneShared.h"

namespace test {

StatusWindow::StatusWindow()
    : BWindow(BRect(50, 50, 449, 249), "Edit", B_TITLED_WINDOW, 0)
{
}

void StatusWindow::MessageReceived(BMessage* message)
{
    if (message->what != kMsgStatusBarText) {
        BWindow::MessageReceived(message);
        return;
    }
    const char* text = nullptr;
    fTexts.push_back(message->FindString("StatBarStr", &text) == B_OK ? text : "(missing)");
}

std::vector<std::string> StatusWindow::Texts()
{
    // Copied under the lock, since MessageReceived adds to the list in the window's thread.
    Lock();
    std::vector<std::string> texts = fTexts;
    Unlock();
    return texts;
}

ViewGlobals::ViewGlobals()
{
    EXPECT_EQ(table.Load(BUILT_IN_LANGUAGE), B_OK);
    gPref = &pref;
    gLLT = &table;
}

ViewGlobals::~ViewGlobals()
{
    gPref = nullptr;
    gLLT = nullptr;
}

ShownView::ShownView(BView* view)
    : window(new StatusWindow)
{
    view->ResizeTo(window->Bounds().Width(), window->Bounds().Height());
    window->AddChild(view);
    window->Show();
    window->Lock();
    view->MakeFocus();
    window->Unlock();
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
}

ShownView::~ShownView()
{
    // Quit needs the lock and deletes the window along with its view, so nothing is unlocked
    // afterwards.
    if (window->Lock())
        window->Quit();
}

std::list<std::string> lines(std::initializer_list<const char*> texts)
{
    return std::list<std::string>(texts.begin(), texts.end());
}

} // namespace test
