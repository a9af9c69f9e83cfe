// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <app/Application.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <harness/XvfbServer.h>
#include <interface/Alert.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <sstream>
#include <string>

#include "common/ChildProcess.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "editor/EditViewInterface.h"
#include "editor/VorlaneEView.h"
#include "host/RunningHost.h"
#include "plugin/VorlaneEWin.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kModified = "the document is modified";
constexpr const char* kKeptLine = "will be offered at the next start";

std::string file_text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TVorlaneEWin* editor_window()
{
    for (int32 i = 0; be_app->WindowAt(i) != nullptr; i++) {
        if (auto* editor = dynamic_cast<TVorlaneEWin*>(be_app->WindowAt(i)))
            return editor;
    }
    return nullptr;
}

bool modified(TVorlaneEWin* editor)
{
    if (!editor->Lock())
        return false;
    bool changed = editor->EditorView()->CurrentEditView()->IsModified();
    editor->Unlock();
    return changed;
}

// What the user does through the server's keyboard and pointer.
class Hands {
public:
    Hands() : fX(XOpenDisplay(nullptr)) {}
    // Closed before the server goes, which would end this process at the
    // next call on the connection.
    ~Hands()
    {
        if (fX != nullptr)
            XCloseDisplay(fX);
    }
    Hands(const Hands&) = delete;
    Hands& operator=(const Hands&) = delete;

    void Click(BPoint screen)
    {
        if (fX == nullptr)
            return;
        XTestFakeMotionEvent(fX, -1, int(screen.x), int(screen.y), CurrentTime);
        XTestFakeButtonEvent(fX, 1, True, CurrentTime);
        XTestFakeButtonEvent(fX, 1, False, CurrentTime);
        XSync(fX, False);
    }

    void Key(KeySym sym, bool control = false)
    {
        if (fX == nullptr)
            return;
        if (control)
            Press(XK_Control_L, True);
        Press(sym, True);
        Press(sym, False);
        if (control)
            Press(XK_Control_L, False);
        XSync(fX, False);
    }

private:
    void Press(KeySym sym, Bool down)
    {
        XTestFakeKeyEvent(fX, XKeysymToKeycode(fX, sym), down, CurrentTime);
    }

    Display* fX;
};

// The user clicks the editor's first line and presses Space, which stamps it.
void stamp(TVorlaneEWin* editor)
{
    editor->Lock();
    auto* lines = dynamic_cast<BView*>(editor->EditorView()->CurrentEditView());
    BRect shown = lines->ConvertToScreen(lines->Bounds());
    editor->Unlock();
    Hands hands;
    hands.Click(BPoint(shown.left + 20, shown.top + 5));
    hands.Key(XK_space);
}

// The player with the editor on the X server of DISPLAY, whose new document
// the user has stamped, and then, with "question", asked to close, so that the
// save question waits; it says so, and ends with 0 once the player has quit.
const test::ChildRegistration sPlayerOnX("player-on-x", [](int argc, char** argv) {
    test::RunningHost host({{}, {test::editor_addon()}, false});
    TVorlaneEWin* editor = nullptr;
    if (!test::eventually([&] { return (editor = editor_window()) != nullptr; },
            std::chrono::seconds(10)))
        return 2;
    if (!test::eventually([&] {
            stamp(editor);
            return test::eventually([&] { return modified(editor); }, std::chrono::seconds(1));
        }, std::chrono::seconds(20)))
        return 3;
    if (argc > 0 && std::string(argv[0]) == "question") {
        Hands().Key(XK_w, true);
        if (!test::eventually([] { return kit::last_waiting_alert() != nullptr; }))
            return 4;
    }
    // A window this thread was handed stays held for it, and would hold up
    // its own closing; it is let go before the player quits.
    be_app->WindowAt(-1);
    std::printf("%s\n", kModified);
    std::fflush(stdout);
    return host.Ends(std::chrono::seconds(60)) ? 0 : 1;
});

} // namespace

// With the server gone nothing can be asked: a save question that waited is
// answered as its Escape would answer it.
TEST(X11LostDisplay, ThePlayerEndsAndTheEditorSaysItsChangesWaitForTheNextStart)
{
    for (const char* waiting : {"", "question"}) {
        SCOPED_TRACE(waiting);
        fs::remove_all(test::temp_root() + "/config/TOVALI");
        auto server = std::make_unique<kit::harness::XvfbServer>();
        ASSERT_TRUE(server->IsRunning());
        std::string output = test::temp_root() + "/child.out";
        pid_t player = test::start_child("player-on-x", {waiting}, output);
        ASSERT_GT(player, 0);
        ASSERT_TRUE(test::eventually(
            [&] { return file_text(output).find(kModified) != std::string::npos; },
            std::chrono::seconds(30)))
            << file_text(output);

        server.reset();
        EXPECT_EQ(test::wait_child(player, 60), 0) << file_text(output);
        std::string said = file_text(output);
        size_t line = said.find(kKeptLine);
        ASSERT_NE(line, std::string::npos) << said;
        EXPECT_EQ(said.find(kKeptLine, line + 1), std::string::npos) << "said once: " << said;
        EXPECT_NE(said.rfind("Vorlane Editor: New Lyrics has unsaved changes", line),
            std::string::npos)
            << said;
        EXPECT_TRUE(
            fs::exists(test::temp_root() + "/config/TOVALI/VorlaneE/VorlaneE_ExitStates.arc"));
    }
}
