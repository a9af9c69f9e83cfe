/*
 * Runs the shared preferences window with real applications, the second one in a child process,
 * and checks that choices and buttons in the window reach the applications' preferences. PrefsApp
 * handles notices on its loop thread while the test thread operates the window through the
 * harness, so results are waited for with eventually or wait_for_idle. An application is started
 * before it shows the window and stopped before it is destroyed.
 */
#include <gtest/gtest.h>
#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <app/Roster.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <memory>
#include <string>
#include <support/OS.h>
#include <thread>

#include "common/ChildProcess.h"
#include "common/Eventually.h"
#include "framework/IAPItemFlatToolBar.h"
#include "framework/InterAppPrefs.h"
#include "framework/ui/IAPViews.h"

using namespace kit::harness;
using test::eventually;

namespace {

// The signatures differ so that the roster can be asked for the second application while the first
// one is running.
constexpr const char* kFirstApp = "application/x-vnd.tovali-iapwin-first";
constexpr const char* kSecondApp = "application/x-vnd.tovali-iapwin-second";
constexpr const char* kTitle = "TOVALI Common Preferences";
// 300 wide and 200 high, but the window fits its height to its contents: the test with one
// component expects a height of 90.
const BRect kFrame(100, 100, 400, 300);

// An application of the maker: it applies every change notice to its common
// preferences, running its loop on a thread of its own.
class PrefsApp : public BApplication {
public:
    explicit PrefsApp(const char* signature)
        : BApplication(signature), prefs(std::make_unique<tovali::TInterAppPrefs>())
    {
        prefs->SetAppSignatureRef(signature);
        tovali::add_common_items(prefs.get());
        tovali::install_iap_ui();
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kIAPChangeNotice) {
            // The value is applied first and the resulting format recorded after it, so a notice
            // that changes nothing still adds an entry with the old format.
            prefs->SetValue(*message);
            std::lock_guard lock(fLock);
            fSeen.push_back(Format());
            return;
        }
        BApplication::MessageReceived(message);
    }

    std::string Format() const
    {
        std::string format;
        prefs->GetString("AccKeyFormat", &format);
        return format;
    }

    // Every format this application had after a notice, in order.
    bool HasSeen(const std::string& format)
    {
        std::lock_guard lock(fLock);
        return std::find(fSeen.begin(), fSeen.end(), format) != fSeen.end();
    }

    void Start()
    {
        fLoop = std::thread([this] { Run(); });
    }

    void Stop()
    {
        // The loop ends by handling the quit request, and the join waits for that. Without the
        // join, destroying the still joinable thread would terminate the process.
        PostMessage(B_QUIT_REQUESTED);
        fLoop.join();
    }

    std::unique_ptr<tovali::TInterAppPrefs> prefs;

private:
    std::thread fLoop;
    std::mutex fLock;
    // Kept because a format can be replaced before a polling test looks at it; the list still
    // shows that it was there. The loop thread appends and another thread searches, both under
    // fLock.
    std::vector<std::string> fSeen;
};

// The second application: adds its items to the shown window, then follows the
// format to "a・" and back to "a) ". Its exit code tells how far it got.
test::ChildRegistration sFollower("iapwin-follower", [](int, char**) {
    PrefsApp app(kSecondApp);
    app.Start();
    // 0 means all steps were seen, 2 that the window was not shown or belongs to this application,
    // 3 that "a・" never came, 4 that "a) " did not come back. The first format is looked up in the
    // history because Cancel may already have replaced it; the last one stays, so the current
    // value is enough.
    int result = 0;
    if (app.prefs->ShowWindow(kFrame) != B_OK || app.prefs->IsWindowOwner())
        result = 2;
    else if (!eventually([&] { return app.HasSeen("a・"); }, std::chrono::seconds(8)))
        result = 3;
    else if (!eventually([&] { return app.Format() == "a) "; }, std::chrono::seconds(8)))
        result = 4;
    app.Stop();
    return result;
});

// An application that makes the window and then ends.
test::ChildRegistration sOwner("iapwin-owner", [](int, char**) {
    PrefsApp app(kSecondApp);
    app.Start();
    // Owning the window is required here, the reverse of the follower, so 0 means that this
    // process really made it.
    int result = app.prefs->ShowWindow(kFrame) == B_OK && app.prefs->IsWindowOwner() ? 0 : 2;
    app.Stop();
    return result;
});

TEST(IAPWin, TwoApplicationsShareOneWindowAndCancelRestoresBoth)
{
    PrefsApp app(kFirstApp);
    app.Start();
    // Shown before the child is started, so that this application becomes the owner and the child
    // has to join its window.
    ASSERT_EQ(app.prefs->ShowWindow(kFrame), B_OK);
    EXPECT_TRUE(app.prefs->IsWindowOwner());
    BWindow* window = find_window(kTitle, 5000000);
    ASSERT_NE(window, nullptr);
    pid_t follower = test::start_child("iapwin-follower");
    ASSERT_GT(follower, 0);
    ASSERT_TRUE(eventually([] { return be_roster->IsRunning(kSecondApp); }));
    ASSERT_EQ(wait_for_idle(), B_OK);
    ASSERT_TRUE(eventually([&] { return find_view(window, "Flat Tool Bar") != nullptr; }));
    ASSERT_EQ(wait_for_idle(), B_OK);

    ASSERT_EQ(kit::harness::choose_in_menu_field(window, "Accelerator Format: ", "a・"), B_OK);
    ASSERT_TRUE(eventually([&] { return app.Format() == "a・"; }));
    ASSERT_EQ(kit::harness::click_view(window, "ButtonCancel"), B_OK);
    EXPECT_TRUE(eventually([&] { return app.Format() == "a) "; }));
    // The exit code carries the child's half of the test: 0 only if it also saw the change and the
    // return. It is waited for before Stop, since this application owns the window the child is
    // following.
    EXPECT_EQ(test::wait_child(follower), 0);
    app.Stop();
}

TEST(IAPWin, ARequestOfTheWrongShapeIsDroppedAndTheWindowGoesOnServing)
{
    PrefsApp app(kFirstApp);
    app.Start();
    ASSERT_EQ(app.prefs->ShowWindow(kFrame), B_OK);
    BWindow* window = find_window(kTitle, 5000000);
    ASSERT_NE(window, nullptr);
    port_id port = find_port(tovali::kIAPPortName);
    ASSERT_GE(port, 0);
    ASSERT_TRUE(eventually([&] { return find_view(window, "FlatToolBar") != nullptr; }));
    ASSERT_EQ(wait_for_idle(), B_OK);
    // The window runs on its own thread, so its state is read under its lock.
    window->Lock();
    float height = window->Bounds().Height();
    window->Unlock();

    const char garbage[] = "not a message at all";
    // Raw bytes that are no flattened message, 21 of them with the closing zero.
    write_port(port, 0, garbage, sizeof garbage);
    // Each entry of the request is wrong in its own way: "Bogus" has the matching item name but no
    // archived view, "Renamed" is filed under another name than the item it holds, and
    // "NotAMessage" is a number where a message belongs.
    BMessage noView;
    noView.AddString(kIAPSrcItem, "Bogus");
    BMessage misnamed;
    misnamed.AddString(kIAPSrcItem, "SomethingElse");
    BMessage request(tovali::kIAPAddComponents);
    request.AddMessage("Bogus", &noView);
    request.AddMessage("Renamed", &misnamed);
    request.AddInt32("NotAMessage", 7);
    app.prefs->SendMessage(port, &request);
    // OK hides the window, which makes the later reappearance meaningful.
    ASSERT_EQ(kit::harness::click_view(window, "ButtonOK"), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(find_view(window, "Bogus"), nullptr);
    EXPECT_EQ(find_view(window, "Renamed"), nullptr);

    // Goes through the same port as the bad requests, so the window showing again proves that the
    // port is still being read after them.
    app.prefs->ActivateWindow(port);
    ASSERT_TRUE(eventually([&] {
        window->Lock();
        bool shown = !window->IsHidden();
        window->Unlock();
        return shown;
    }));
    window->Lock();
    // An unchanged height shows that no room was made for the dropped components.
    EXPECT_FLOAT_EQ(window->Bounds().Height(), height);
    window->Unlock();
    app.Stop();
}

bool is_hidden(BWindow* window)
{
    // Hiding and showing happen on other threads, so the flag is read under the lock.
    window->Lock();
    bool hidden = window->IsHidden();
    window->Unlock();
    return hidden;
}

// The window the application's preferences show, once it shows the component
// of that name and is idle; null when that does not happen.
BWindow* shown_window(PrefsApp& app, const char* component)
{
    if (app.prefs->ShowWindow(kFrame) != B_OK)
        return nullptr;
    BWindow* window = find_window(kTitle, 5000000);
    if (window == nullptr || !eventually([&] { return find_view(window, component) != nullptr; })
        || wait_for_idle() != B_OK)
        return nullptr;
    return window;
}

// Shows the hidden window again through the application's preferences.
bool shown_again(PrefsApp& app, BWindow* window)
{
    // ShowWindow can return before the window is visible, so its result alone is not enough and
    // the state is polled.
    return app.prefs->ShowWindow(kFrame) == B_OK && eventually([&] { return !is_hidden(window); });
}

TEST(IAPWin, EnterPressesOkAndConfirmsWhatIsShown)
{
    PrefsApp app(kFirstApp);
    app.Start();
    BWindow* window = shown_window(app, "AccKeyFormat");
    ASSERT_NE(window, nullptr);

    ASSERT_EQ(kit::harness::choose_in_menu_field(window, "Accelerator Format: ", "a - "), B_OK);
    ASSERT_TRUE(eventually([&] { return app.Format() == "a - "; }));
    press_key(window, B_ENTER);
    ASSERT_TRUE(eventually([&] { return is_hidden(window); }));

    // Cancel now puts back what Enter confirmed.
    ASSERT_TRUE(shown_again(app, window));
    ASSERT_EQ(kit::harness::click_view(window, "ButtonCancel"), B_OK);
    ASSERT_TRUE(eventually([&] { return is_hidden(window); }));
    // The format is expected to stay as it is. Polling would succeed at once and miss a late
    // notice, so the test waits until all is idle and then reads the value once.
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(app.Format(), "a - ");

    ASSERT_TRUE(shown_again(app, window));
    ASSERT_EQ(kit::harness::choose_in_menu_field(window, "Accelerator Format: ", "a) "), B_OK);
    ASSERT_EQ(kit::harness::click_view(window, "ButtonOK"), B_OK);
    ASSERT_TRUE(eventually([&] { return app.Format() == "a) "; }));
    app.Stop();
}

TEST(IAPWin, OneNarrowComponentStandsAboveTheButtonsInAWindowAsWideAsThey)
{
    PrefsApp app(kFirstApp);
    app.Start();
    // A separate set with a single item, under the signature of the running application; app.prefs
    // holds the common items and would give a larger window.
    tovali::TInterAppPrefs one;
    one.SetAppSignatureRef(kFirstApp);
    one.AddItem(new tovali::TIAPItemFlatToolBar);
    ASSERT_EQ(one.ShowWindow(kFrame), B_OK);
    BWindow* window = find_window(kTitle, 5000000);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(eventually([&] { return find_view(window, "FlatToolBar") != nullptr; }));
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    BRect component = find_view(window, "FlatToolBar")->Frame();
    BRect area = find_view(window, "ButtonContainer")->Frame();
    BRect ok = find_view(window, "ButtonOK")->Frame();
    BRect bounds = window->Bounds();
    window->Unlock();
    // The component ends at 35 and the button area starts 10 below it, at 45. The component with a
    // margin of 10 would need a width of 270, but the OK button ends at 290, and with its margin
    // that makes 300. The button area is 45 high, so the window ends at 90. The OK frame is
    // relative to the button area, not to the window.
    EXPECT_EQ(component, BRect(10, 10, 260, 35));
    EXPECT_EQ(ok, BRect(210, 10, 290, 35));
    EXPECT_EQ(area, BRect(0, 45, 300, 90));
    EXPECT_EQ(bounds, BRect(0, 0, 300, 90));
    one.CloseWindow(false);
    app.Stop();
}

TEST(IAPWin, DefaultShowsTheDefaultsAndTheCloseBoxPutsTheConfirmedValuesBack)
{
    PrefsApp app(kFirstApp);
    app.Start();
    BWindow* window = shown_window(app, "AccKeyFormat");
    ASSERT_NE(window, nullptr);
    // Confirms a format other than the default, so that the default and the confirmed value can be
    // told apart when the window is closed.
    ASSERT_EQ(kit::harness::choose_in_menu_field(window, "Accelerator Format: ", "a - "), B_OK);
    ASSERT_EQ(kit::harness::click_view(window, "ButtonOK"), B_OK);
    ASSERT_TRUE(eventually([&] { return app.Format() == "a - "; }));

    ASSERT_TRUE(shown_again(app, window));
    ASSERT_EQ(kit::harness::click_view(window, "ButtonDefault"), B_OK);
    ASSERT_TRUE(eventually([&] { return app.Format() == "a) "; }));
    // Unlike OK and Cancel, Default leaves the window open, and its values are not yet confirmed:
    // the close box below brings "a - " back.
    EXPECT_FALSE(is_hidden(window));
    close_window(window);
    ASSERT_TRUE(eventually([&] { return is_hidden(window); }));
    EXPECT_TRUE(eventually([&] { return app.Format() == "a - "; }));
    app.Stop();
}

TEST(IAPWin, WhenTheOwnerEndsTheNextApplicationMakesTheWindowAgain)
{
    // The child made the window and has ended before this application exists, so nothing it left
    // behind may keep the new application from becoming the owner.
    ASSERT_EQ(test::wait_child(test::start_child("iapwin-owner")), 0);
    PrefsApp app(kFirstApp);
    app.Start();
    ASSERT_EQ(app.prefs->ShowWindow(kFrame), B_OK);
    EXPECT_TRUE(app.prefs->IsWindowOwner());
    EXPECT_NE(find_window(kTitle, 5000000), nullptr);
    app.Stop();
}

} // namespace
