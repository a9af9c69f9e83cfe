/*
 * Posts messages to the editor's communication manager and checks which windows it opens or
 * closes, which notices it stores or passes on, and which partner it accepts. The manager is the
 * real one; its window factories and its error display are overridden to record calls. The fixture
 * creates the globals the manager uses before it runs and deletes them after it has quit. Messages
 * are handled in other threads, so a test posts, settles until idle, and then looks at the
 * recorded state.
 */
#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <gtest/gtest.h>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <storage/Entry.h>
#include <vector>

#include "common/Eventually.h"
#include "framework/LLT.h"
#include "host/RunningHost.h"
#include "framework/InterAppPrefs.h"
#include "core/AppPrivacy.h"
#include "core/CommonPrefs.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"
#include "plugin/VorlaneECommMan.h"
#include "core/VorlaneShared.h"

using test::eventually;

namespace {

// A real window that remembers the codes it was sent.
class RecordingWindow : public BWindow {
public:
    RecordingWindow(BRect frame, const char* title, std::vector<RecordingWindow*>* all)
        : BWindow(frame, title, B_TITLED_WINDOW, 0)
    {
        // Windows are listed at creation and never taken out, so the list's size counts creations.
        // A pointer in it may be used only while its window is still open.
        all->push_back(this);
    }

    void MessageReceived(BMessage* message) override
    {
        // Messages arrive in the window's thread while the test reads the codes from its own, so
        // both sides take the mutex and Codes returns a copy.
        std::lock_guard lock(fMutex);
        fCodes.push_back(message->what);
    }

    std::vector<uint32> Codes() const
    {
        std::lock_guard lock(fMutex);
        return fCodes;
    }

private:
    mutable std::mutex fMutex;
    std::vector<uint32> fCodes;
};

// A partner manager that counts the preference-window requests it takes.
class PartnerLooper : public BLooper {
public:
    explicit PartnerLooper(const char* name) : BLooper(name) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kMsgShowPrefWindow)
            requests++;
    }
    // Raised in the partner's thread and read by the test, hence atomic.
    std::atomic<int> requests{0};
};

// The editor's manager with plain recording windows in place of the editor's.
class RoutingCommMan : public TVorlaneECommMan {
public:
    // These records have no lock: the manager's thread fills them, and a test reads them after
    // Settle has found it idle.
    std::vector<RecordingWindow*> created;
    std::vector<BRect> aboutFrames;
    std::vector<bool> aboutBeside;
    int prefErrors = 0;

protected:
    BWindow* NewMainWindow(BRect frame) override
    {
        return new RecordingWindow(frame, "main", &created);
    }
    BWindow* NewAboutWindow(BRect frame, bool beside) override
    {
        aboutFrames.push_back(frame);
        aboutBeside.push_back(beside);
        // Uses a fixed frame, because the requested one can be invalid, as when no main window is
        // open. The tests check the recorded request, not the window's position.
        return new RecordingWindow(BRect(0, 0, 99, 99), "about", &created);
    }
    BWindow* NewFineTimeTagWindow(BRect frame) override
    {
        return new RecordingWindow(frame, "fine", &created);
    }
    // Counts the call instead of showing a warning, which would wait for a user's answer.
    void ShowPrefWindowError() override { prefErrors++; }
};

class CommManRouting : public ::testing::Test {
protected:
    // The globals come first and the manager last, since its thread may use them as soon as it
    // runs. The language name is cleared so that the tests depend on no language file.
    void SetUp() override
    {
        gAppPrivacy = new TAppPrivacy();
        gExitState = new TExitState();
        gPref = new TPref();
        gPref->langFile.clear();
        gLLT = new TLLT();
        gIAP = new_common_prefs();
        fMan = new RoutingCommMan();
        fMan->Run();
    }

    void TearDown() override
    {
        if (fMan->Lock()) {
            fMan->DetachFromHost();
            // Quit needs the looper locked and deletes it, so there is neither an Unlock nor a
            // delete here. Called from another thread it returns after the loop has ended, which
            // lets the globals be deleted below.
            fMan->Quit();
        }
        delete gIAP;
        delete gLLT;
        delete gPref;
        delete gExitState;
        delete gAppPrivacy;
    }

    // Posts the codes and waits until the manager and every window are idle.
    void Post(std::initializer_list<uint32> codes)
    {
        for (uint32 code : codes)
            fMan->PostMessage(code);
        Settle();
    }
    void Post(BMessage* message)
    {
        // PostMessage sends a copy, so callers can pass a message that lives on their stack.
        fMan->PostMessage(message);
        Settle();
    }
    void Settle() { ASSERT_EQ(kit::harness::wait_for_idle(), B_OK); }

    template <typename Read>
    auto OnManager(Read read)
    {
        // Holds the manager's lock so that its window pointers can't change during the read. The
        // value is returned after unlocking; a window pointer in it is good only while that window
        // stays open.
        fMan->Lock();
        auto value = read(*fMan);
        fMan->Unlock();
        return value;
    }

    // As a member the host starts before SetUp and ends after TearDown, so the application exists
    // for as long as the manager does.
    test::RunningHost fHost{{{}, {}, false}};
    RoutingCommMan* fMan = nullptr;
};

bool shown(BWindow* window)
{
    window->Lock();
    bool isShown = !window->IsHidden();
    window->Unlock();
    return isShown;
}

} // namespace

TEST_F(CommManRouting, OpensOneMainWindowAtTheSavedFrameAndForgetsItWhenClosed)
{
    gExitState->windowFrame = BRect(30, 40, 330, 240);
    // The second request finds the window already open, so one creation is expected for two
    // messages.
    Post({kMsgOpenMainWindow, kMsgOpenMainWindow});
    ASSERT_EQ(fMan->created.size(), 1u);
    BWindow* main = OnManager([](auto& man) { return man.MainWindow(); });
    EXPECT_EQ(main, fMan->created[0]);
    EXPECT_TRUE(shown(main));
    EXPECT_EQ(main->Frame(), BRect(30, 40, 330, 240));

    Post({kMsgCloseMainWindow});
    EXPECT_EQ(OnManager([](auto& man) { return man.MainWindow(); }), nullptr);
    Post({kMsgOpenMainWindow});
    EXPECT_EQ(fMan->created.size(), 2u);
    // This is the notice that a window has closed, not a request to close it; the manager must
    // drop its pointer for it as well.
    Post({kMsgMainWindowClosed});
    EXPECT_EQ(OnManager([](auto& man) { return man.MainWindow(); }), nullptr);
}

TEST_F(CommManRouting, AboutOpensBesideTheMainWindowOnceAndClosesOnRequest)
{
    Post({kMsgOpenAbout});
    ASSERT_EQ(fMan->aboutFrames.size(), 1u);
    EXPECT_FALSE(fMan->aboutBeside[0]);
    // A default BRect is (0, 0, -1, -1). With no main window the expected frame is that one with
    // its top moved down by 20.
    EXPECT_EQ(fMan->aboutFrames[0], BRect(0, 20, -1, -1));
    Post({kMsgCloseAbout});
    EXPECT_EQ(OnManager([](auto& man) { return man.AboutWindow(); }), nullptr);

    gExitState->windowFrame = BRect(100, 100, 400, 300);
    // Both about codes are sent, yet one more window is expected. Its frame is the saved one with
    // the top moved from 100 to 120 and the other sides unchanged.
    Post({kMsgOpenMainWindow, B_ABOUT_REQUESTED, kMsgOpenAbout});
    ASSERT_EQ(fMan->aboutFrames.size(), 2u);
    EXPECT_TRUE(fMan->aboutBeside[1]);
    EXPECT_EQ(fMan->aboutFrames[1], BRect(100, 120, 400, 300));

    // A request without "BesideDlg", or beside without a frame, opens nothing.
    Post({kMsgCloseAbout});
    BMessage bare(kMsgShowAbout);
    Post(&bare);
    BMessage noFrame(kMsgShowAbout);
    noFrame.AddBool("BesideDlg", true);
    Post(&noFrame);
    // The window was closed first, so an unchanged count shows that the messages were refused and
    // not merely answered by a window already open.
    EXPECT_EQ(fMan->aboutFrames.size(), 2u);
}

TEST_F(CommManRouting, CleanupRequestsCloseWhatIsOpenAndNothingElse)
{
    Post({kMsgCloseAbout, kMsgCloseFineTimeTag, kMsgCloseCommonPrefs, kMsgCloseMainWindow});
    EXPECT_TRUE(fMan->created.empty());

    Post({kMsgFineTimeTag});
    EXPECT_TRUE(fMan->created.empty()) << "the fine-time-tag window sits beside the main one";
    // Four requests give three windows, because the repeated fine-time-tag request adds none.
    Post({kMsgOpenMainWindow, kMsgFineTimeTag, kMsgFineTimeTag, kMsgOpenAbout});
    ASSERT_EQ(fMan->created.size(), 3u);
    std::vector<std::string> titles;
    for (BWindow* window : fMan->created)
        titles.push_back(window->Title());
    EXPECT_EQ(titles, (std::vector<std::string>{"main", "fine", "about"}));

    Post({kMsgCloseAbout, kMsgCloseFineTimeTag});
    EXPECT_EQ(OnManager([](auto& man) { return man.AboutWindow(); }), nullptr);
    EXPECT_EQ(OnManager([](auto& man) { return man.FineTimeTagWindow(); }), nullptr);
    EXPECT_NE(OnManager([](auto& man) { return man.MainWindow(); }), nullptr);
    Post({kMsgCloseMainWindow});
    EXPECT_EQ(OnManager([](auto& man) { return man.MainWindow(); }), nullptr);
    EXPECT_TRUE(kit::harness::windows().size() == 1) << "only the player's window is left";
}

TEST_F(CommManRouting, NoticesAreStoredAndPassedOnAsTheTableSays)
{
    struct Notice {
        uint32 code;
        // True when the main window should receive the notice too; storing its data is expected
        // either way.
        bool passed;
    };
    const Notice notices[] = {{kMsgStayOnTopChanged, true}, {kMsgStayOnTopChanged2, true},
        {kMsgToolBarChanged, true}, {kMsgAppearanceChanged, true},
        {kMsgDefaultStatusBar, true}, {kMsgStatusBarText, true}, {kMsgLanguageChanged, true},
        {kMsgEncodingChanged, false},
        {kMsgCRTypeChanged, false}, {kMsgRefreshIntervalChanged, false},
        {kMsgTimeOffsetChanged, false}};

    // While the main window is closed a notice is only stored.
    BMessage early(kMsgTimeOffsetChanged);
    early.AddInt32("TmDf", -150);
    Post(&early);
    EXPECT_EQ(gPref->timeOffset, -150);

    Post({kMsgOpenMainWindow});
    auto* main = fMan->created.at(0);
    int32 offset = 0;
    std::vector<uint32> expected;
    for (const Notice& notice : notices) {
        BMessage message(notice.code);
        // Every notice carries a new offset, 1 for the first and 11 for the last, so a notice
        // whose data is not stored shows up at once, even when its code concerns another setting.
        message.AddInt32("TmDf", ++offset);
        Post(&message);
        EXPECT_EQ(gPref->timeOffset, offset) << "notice " << notice.code;
        if (notice.passed)
            expected.push_back(notice.code);
    }
    // A common-preference notice reaches the host application; the filter there
    // hands a copy to the manager, which passes it to the main window when it
    // names the item that changed.
    BMessage unnamed(kMsgCommonPrefChanged);
    be_app->PostMessage(&unnamed);
    BMessage common(kMsgCommonPrefChanged);
    common.AddString("IAP:SrcIAPItem", "AccKeyFormat");
    be_app->PostMessage(&common);
    Settle();
    // Two messages went out but one code is expected, as the message without the item name must
    // stop at the manager.
    expected.push_back(kMsgCommonPrefChanged);

    std::vector<uint32> got;
    for (uint32 code : main->Codes()) {
        // Activation comes from the window system at its own time, not from the manager, so it is
        // left out before the order is compared.
        if (code != B_WINDOW_ACTIVATED)
            got.push_back(code);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(CommManRouting, RefsOpenTheMainWindowThenGoToIt)
{
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    get_ref_for_path("/tmp", &ref);
    refs.AddRef("refs", &ref);
    Post(&refs);
    ASSERT_EQ(fMan->created.size(), 1u);
    std::vector<uint32> codes = fMan->created[0]->Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), uint32(B_REFS_RECEIVED)), codes.end());
}

TEST_F(CommManRouting, PreferencesWithoutTheDisplayerTellTheUser)
{
    // Both ways of asking for the preferences must end in the error display when no partner is
    // connected, hence a count of 2.
    Post({kMsgOpenPrefs, kMsgMenuPrefs});
    EXPECT_EQ(fMan->prefErrors, 2);
}

TEST_F(CommManRouting, TwoHandshakesKeepTheFirstAndForeignPointersAreRefused)
{
    BMessage bogus(kMsgCommManConnect);
    // The address is real but belongs to no handler. The manager has to check the pointer against
    // handlers it can verify before using it as one.
    int notAHandler = 0;
    bogus.AddPointer(kCommManField, &notAHandler);
    Post(&bogus);
    EXPECT_FALSE(OnManager([](auto& man) { return man.IsConnected(); }));

    auto* first = new PartnerLooper("first partner");
    auto* second = new PartnerLooper("second partner");
    first->Run();
    second->Run();
    // Each handshake is settled before the next is sent, so which partner came first is certain.
    for (BLooper* partner : {static_cast<BLooper*>(first), static_cast<BLooper*>(second)}) {
        BMessage hello(kMsgCommManConnect);
        hello.AddPointer(kCommManField, partner);
        Post(&hello);
    }
    EXPECT_TRUE(OnManager([](auto& man) { return man.IsConnected(); }));
    Post({kMsgOpenPrefs});
    EXPECT_EQ(fMan->prefErrors, 0);
    EXPECT_EQ(first->requests, 1);
    // The second handshake must not take over the connection: the request goes to the first
    // partner alone.
    EXPECT_EQ(second->requests, 0);
    for (BLooper* partner : {static_cast<BLooper*>(first), static_cast<BLooper*>(second)}) {
        partner->Lock();
        // Quit deletes a looper, which is why the partners are created with new and never deleted
        // here.
        partner->Quit();
    }
}
