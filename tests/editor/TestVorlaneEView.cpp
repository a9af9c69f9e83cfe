#include "editor/VorlaneEView.h"

#include <app/Message.h>
#include <gtest/gtest.h>
#include <harness/Harness.h>
#include <interface/StringView.h>
#include <interface/Window.h>

#include "EditViewFixture.h"
#include "common/Eventually.h"
#include "host/RunningHost.h"
#include "plugin/ExitState.h"
#include "plugin/MessageCodes.h"
#include "plugin/VorlaneShared.h"

using kit::harness::press_key;
using kit::harness::wait_for_idle;
using test::lines;

namespace {

constexpr const char* kTagInputDefault = "スペースキー：タイムタグ入力　Delete キー：タイムタグ削除";

// A plain window holding the editor view, passing the document commands and
// the edit views' status texts to it as the main window does, and noting the
// modes it is told of.
class EditorWindow : public BWindow {
public:
    EditorWindow() : BWindow(BRect(40, 40, 439, 339), "untitled", B_TITLED_WINDOW, 0)
    {
        view = new TVorlaneEView(Bounds());
        AddChild(view);
    }

    void MessageReceived(BMessage* message) override
    {
        int32 mode = 0;
        switch (message->what) {
        case kMsgModeChanged:
            modes.push_back(message->FindInt32("Mode", &mode) == B_OK ? mode : -1);
            break;
        case kMsgSetMode:
        case kMsgStatusBarText:
        case kMsgFineTimeTagInput:
            PostMessage(message, view);
            break;
        default:
            BWindow::MessageReceived(message);
        }
    }

    TVorlaneEView* view;
    std::vector<int32> modes;
};

class VorlaneEViewTest : public ::testing::Test {
protected:
    VorlaneEViewTest() : host({{test::RunningHost::DemoSong()}, {}, true})
    {
        gExitState = &exitState;
        exitState.mode = kModeTagInputExt;
    }

    void Show()
    {
        window = new EditorWindow;
        window->Show();
        ASSERT_EQ(wait_for_idle(), B_OK);
    }

    ~VorlaneEViewTest() override
    {
        if (window != nullptr && window->Lock())
            window->Quit();
        gExitState = nullptr;
    }

    template <typename Work>
    auto Locked(Work work)
    {
        window->Lock();
        auto result = work();
        window->Unlock();
        return result;
    }

    std::string StatusBar()
    {
        return Locked([&] {
            return std::string(static_cast<BStringView*>(window->FindView("StatusBar"))->Text());
        });
    }

    void Load(const std::list<std::string>& content, long line, bool modified)
    {
        Locked([&] {
            TEditViewInterface* edit = window->view->CurrentEditView();
            edit->SetLines(content);
            edit->SetCurLine(line);
            return edit->SetModified(modified);
        });
    }

    std::list<std::string> Lines()
    {
        std::list<std::string> out;
        Locked([&] { window->view->CurrentEditView()->GetLines(&out); return 0; });
        return out;
    }

    // Sends a command to the window, as a menu item would.
    void Command(BMessage message)
    {
        window->PostMessage(&message);
        ASSERT_EQ(wait_for_idle(), B_OK);
    }

    void SwitchMode(int32 mode)
    {
        BMessage message(kMsgSetMode);
        message.AddInt32("Mode", mode);
        Command(message);
    }

    test::ViewGlobals globals;
    TExitState exitState;
    test::RunningHost host;
    EditorWindow* window = nullptr;
};

TEST_F(VorlaneEViewTest, ANewDocumentShowsItsTitleAndStatusLine)
{
    Show();
    EXPECT_STREQ(Locked([&] { return window->Title(); }), "新規歌詞ファイル - Vorlane Editor");
    EXPECT_EQ(StatusBar(), std::string(" [拡タ] UTF8 <LF>   ") + kTagInputDefault);
    EXPECT_EQ(Lines(), lines({""}));
    Locked([&] { window->view->SetStatBarStr(nullptr); return 0; });
    EXPECT_EQ(StatusBar(), " [拡タ] UTF8 <LF>");
}

TEST_F(VorlaneEViewTest, ModeSwitchesKeepTheLinesTheCurrentLineAndTheFlag)
{
    Show();
    const auto content = lines({"[00:01:00]one", "two", "three"});
    for (bool modified : {false, true}) {
        Load(content, 1, modified);
        SwitchMode(kModeFreeEdit);
        EXPECT_EQ(StatusBar(), " [自由] UTF8 <LF>   自由編集モード");
        EXPECT_EQ(Lines(), content);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->CurLine(); }), 1);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->IsModified(); }), modified);
        // Typing goes into the free-edit view, which now has the focus.
        press_key(window, B_DOWN_ARROW);
        ASSERT_EQ(wait_for_idle(), B_OK);
        SwitchMode(kModeTagInputStd);
        EXPECT_EQ(StatusBar(), std::string(" [秒タ] UTF8 <LF>   ") + kTagInputDefault);
        EXPECT_EQ(Lines(), content);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->CurLine(); }), 2);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->IsModified(); }), modified);
    }
    // A caret on the empty line after the last line feed gives the last line.
    SwitchMode(kModeFreeEdit);
    Locked([&] { return window->view->CurrentEditView()->SetCurLine(3); });
    SwitchMode(kModeTagInputExt);
    EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->CurLine(); }), 2);
    EXPECT_EQ(Locked([&] { return window->modes; }),
        (std::vector<int32>{0, 2, 1, 2, 1, 2, 0}));
}

TEST_F(VorlaneEViewTest, AStampShowsItsStatusTextInTheStatusBar)
{
    Show();
    Load(lines({"one", "two"}), 0, false);
    press_key(window, ' ');
    ASSERT_EQ(wait_for_idle(), B_OK);
    ASSERT_TRUE(test::eventually([&] { return StatusBar() != ""; }));
    EXPECT_EQ(StatusBar(), " [拡タ] UTF8 <LF>   新規タグを入力　行：1");
    EXPECT_EQ(Lines().front().substr(10), "one");
}

TEST_F(VorlaneEViewTest, ShiftingMovesEachTagByItsOwnFormsRounding)
{
    Show();
    const auto content = lines({"[00:01:00]a", "[00:01]b", "[01:23:45]c", "[00:10]d", "[ti:Title]",
        "plain", ""});
    struct Case {
        const char* amount;
        std::list<std::string> expected;
        const char* status;
    };
    const Case cases[] = {
        {"+1500", lines({"[00:02:50]a", "[00:03]b", "[01:24:95]c", "[00:12]d", "[00:02]", "plain", ""}),
            "全てのタイムタグの時間を変更：1500 [ms]"},
        {"-700", lines({"[00:00:30]a", "[00:00]b", "[01:22:75]c", "[00:09]d", "[00:00]", "plain", ""}),
            "全てのタイムタグの時間を変更：-700 [ms]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Load(content, 2, false);
        BMessage shift(kMsgFineTimeTagInput);
        shift.AddString("_SmplIptData", c.amount);
        Command(shift);
        EXPECT_EQ(Lines(), c.expected);
        EXPECT_EQ(Locked([&] { return window->view->CurrentEditView()->CurLine(); }), 2);
        EXPECT_TRUE(Locked([&] { return window->view->CurrentEditView()->IsModified(); }));
        EXPECT_NE(StatusBar().find(c.status), std::string::npos) << StatusBar();
    }
}

} // namespace
