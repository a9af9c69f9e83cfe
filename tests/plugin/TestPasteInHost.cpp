#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <app/Clipboard.h>
#include <app/Message.h>
#include <interface/InterfaceDefs.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>
#include <support/TypeConstants.h>

#include "EditorDriver.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"

using kit::harness::wait_for_idle;
using test::EditorDriver;
using test::RunningHost;

namespace {

// What the Ctrl key gives.
constexpr uint32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY;

// Puts data of this type on the clipboard, in place of all it held, as another
// program would; no data at all for an empty type.
void offer_clipboard(const std::string& type, const std::string& bytes)
{
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    if (!type.empty())
        be_clipboard->Data()->AddData(type.c_str(), B_MIME_TYPE, bytes.data(), ssize_t(bytes.size()));
    be_clipboard->Commit();
    be_clipboard->Unlock();
}

// The editor in a player that plays nothing: every stamp reads [00:00:00].
class PasteInHost : public ::testing::Test {
protected:
    PasteInHost() : host({{}, {test::editor_addon()}, false}) {}

    bool UndoEnabled()
    {
        editor.window->Lock();
        BMenuItem* edit = editor.window->KeyMenuBar()->FindItem("E) Edit");
        BMenuItem* item = edit != nullptr ? edit->Submenu()->FindItem("U) Undo") : nullptr;
        bool enabled = item != nullptr && item->IsEnabled();
        editor.window->Unlock();
        return enabled;
    }

    // Not modified, the document gives way to a new one at once. A question
    // asked all the same is answered No, so that the test goes on.
    void ExpectNewAsksNothing()
    {
        kit::harness::press_key(editor.window, 'n', kCtrl);
        // The title is read from the display: an open question holds the window.
        ASSERT_TRUE(test::eventually([] {
            return kit::harness::find_window(EditorDriver::kNewTitle) != nullptr
                || kit::harness::find_alert(0) != nullptr;
        }));
        if (kit::harness::find_alert(0) != nullptr) {
            ADD_FAILURE() << "New asks to save";
            EXPECT_EQ(kit::harness::answer_alert('n'), B_OK);
        }
        EXPECT_EQ(wait_for_idle(), B_OK);
    }

    RunningHost host;
    EditorDriver editor;
};

TEST_F(PasteInHost, LinesCopiedInFreeEditGoBelowTheSelectedLineAsOneStep)
{
    const std::string original = "[00:01:00]a\nb\nc\n";
    std::string file = editor.OpenInTagInput("copy.lrc", original);
    editor.Key('e', kCtrl);
    editor.Key('a', kCtrl);
    editor.Key('c', kCtrl);
    editor.Key('t', kCtrl);
    editor.Key(B_DOWN_ARROW);

    editor.Key('v', kCtrl);
    std::string status = editor.StatusBar();
    EXPECT_NE(status.find("Lines pasted: 3"), std::string::npos) << status;
    // A paste is an edit: New asks about it first.
    kit::harness::press_key(editor.window, 'n', kCtrl);
    ASSERT_NE(kit::harness::find_alert(), nullptr);
    ASSERT_EQ(kit::harness::answer_alert(B_ESCAPE), B_OK);
    // Space stamps the selected line: the last one pasted.
    editor.Key(' ');
    const std::string pasted = "[00:01:00]a\nb\n[00:01:00]a\nb\nc\nc\n";
    const std::string stamped = "[00:01:00]a\nb\n[00:01:00]a\nb\n[00:00:00]c\nc\n";
    EXPECT_EQ(editor.Saved(file), stamped);

    editor.Key('z', kCtrl);
    EXPECT_EQ(editor.Saved(file), pasted);
    editor.Key('z', kCtrl);
    status = editor.StatusBar();
    EXPECT_NE(status.find("Undone: paste"), std::string::npos) << status;
    EXPECT_EQ(editor.Saved(file), original) << "one Undo takes out every pasted line";
    EXPECT_FALSE(UndoEnabled());
    editor.Key('z', kCtrl | B_SHIFT_KEY);
    EXPECT_EQ(editor.Saved(file), pasted);
}

TEST_F(PasteInHost, TextFromAnotherProgramEndsItsLinesInAnyWay)
{
    std::string file = editor.OpenInTagInput("other.lrc", "x\n");
    // An empty text leaves no line, and none is selected: the paste goes at the end.
    editor.Key('e', kCtrl);
    editor.Key('a', kCtrl);
    editor.Key(B_BACKSPACE);
    editor.Key('t', kCtrl);
    offer_clipboard("text/plain", "one\r\ntwo\rthree\n\n四\r\n");

    editor.Choose("E) Edit/P) Paste");
    std::string status = editor.StatusBar();
    EXPECT_NE(status.find("Lines pasted: 5"), std::string::npos) << status;
    editor.Key(' ');
    EXPECT_EQ(editor.Saved(file), "one\ntwo\nthree\n\n[00:00:00]四\n");
}

TEST_F(PasteInHost, AClipboardWithoutTextChangesNothing)
{
    const std::pair<const char*, std::string> clipboards[] = {
        {"", ""},
        {"text/plain", ""},
        {"image/png", "\x89PNG\r\n"},
    };
    int round = 0;
    for (const auto& [type, bytes] : clipboards) {
        SCOPED_TRACE(type);
        editor.OpenInTagInput("nothing" + std::to_string(round++) + ".lrc", "a\nb\n");
        offer_clipboard(type, bytes);
        std::string before = editor.StatusBar();
        editor.Key('v', kCtrl);
        EXPECT_EQ(editor.StatusBar(), before);
        EXPECT_FALSE(UndoEnabled());
        ExpectNewAsksNothing();
    }
}

TEST_F(PasteInHost, FreeEditPastesIntoTheTextAtTheCaret)
{
    std::string file = editor.OpenInTagInput("free.lrc", "ab\n");
    offer_clipboard("text/plain", "1\n2");
    editor.Key('e', kCtrl);
    editor.Key(B_RIGHT_ARROW);
    editor.Key('v', kCtrl);
    editor.Choose("E) Edit/P) Paste");
    EXPECT_EQ(editor.Saved(file), "a1\n21\n2b\n");
}

} // namespace
