/*
 * Drives a BTextView in a real X11 window from a second X client, so that keys, selections and the
 * input method all go through the X server. The fixture connects that client, maps a dead key,
 * shows a focused window and waits for the focus; the tests then inject keys with XTest and run
 * xclip as the other program. Key presses return before the view has handled them, so results are
 * polled with eventually, and the view is read with its window locked. xclip must be on the PATH,
 * and HOME must be set because the scratch files go there.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fstream>
#include <iterator>
#include <interface/TextView.h>
#include <interface/Window.h>

#include "common/Eventually.h"
#include "kit/interface/X11TestSupport.h"

extern char** environ;

namespace {

// Runs a program without a shell, its standard input read from one file and
// its output written to another; its exit code, or -1.
int run_with_files(const char* const argv[], const std::string& input, const std::string& output)
{
    // Plain files are used in place of pipes, so a program that leaves a child running in the
    // background, as xclip does to serve a selection, cannot keep this function waiting for an end
    // of file. Standard error stays that of the test.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawnp searches the PATH and returns an error number instead of setting errno, so zero
    // means that pid is valid.
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order of the checks matters: without a spawned child pid may still be -1, and waitpid
    // would then wait for any child at all. A program ended by a signal has no exit code and also
    // gives -1.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a missing output looks like one
    // without text.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class X11TextView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dead key is mapped before the kit's display reads the keyboard.
        ASSERT_TRUE(fClient.Connect(test::SecondXClient::KitDisplay::Later));
        fConnection = fClient.X();
        MapDeadAcute();
        fWindow = new BWindow(BRect(40, 40, 339, 139), "Clipboard", B_TITLED_WINDOW, 0);
        BRect bounds = fWindow->Bounds();
        fView = new BTextView(bounds, "text", bounds, B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE);
        fWindow->AddChild(fView);
        fWindow->Lock();
        fView->MakeFocus();
        fWindow->Unlock();
        fWindow->Show();
        // With no window focused the server answers None (0) or PointerRoot (1), so a larger value
        // is a real window. XTest keys go to whatever holds the focus; pressed before this point
        // they would miss the view.
        ASSERT_TRUE(test::eventually([&] {
            ::Window focus;
            int revert;
            XGetInputFocus(fConnection, &focus, &revert);
            return focus > PointerRoot;
        }));
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an assertion in SetUp failed, so the window may not have
        // been made yet. Quit needs the lock and ends the window, which is why no Unlock follows.
        if (fWindow != nullptr && fWindow->Lock())
            fWindow->Quit();
    }

    // Puts a dead acute on a key the keyboard leaves free, before the kit's
    // display reads the keyboard.
    void MapDeadAcute()
    {
        int first = 0, last = 0, perCode = 0;
        XDisplayKeycodes(fConnection, &first, &last);
        // The result is one flat table with perCode keysyms for each key code, starting at first.
        // With first 8 and perCode 7, the entries of key code 10 begin at index 14.
        KeySym* map = XGetKeyboardMapping(fConnection, KeyCode(first), last - first + 1, &perCode);
        // The search goes down from the highest code and stops at the first free one; fDeadKey
        // still being 0 means that none has been found.
        for (int code = last; code >= first && fDeadKey == 0; code--) {
            bool free = true;
            for (int i = 0; i < perCode; i++)
                free &= map[(code - first) * perCode + i] == NoSymbol;
            // A key counts as free only when each of its perCode entries is NoSymbol, so no
            // shifted or alternate symbol is overwritten.
            if (free)
                fDeadKey = KeyCode(code);
        }
        XFree(map);
        KeySym dead = XK_dead_acute;
        XChangeKeyboardMapping(fConnection, fDeadKey, 1, &dead, 1);
        // XSync waits until the server has processed the change, so a display opened afterwards
        // reads the new mapping.
        XSync(fConnection, False);
    }

    void Press(KeyCode key)
    {
        // Both events are only queued and flushed here. The view handles them later on its own
        // thread, so callers have to poll for the effect.
        XTestFakeKeyEvent(fConnection, key, True, CurrentTime);
        XTestFakeKeyEvent(fConnection, key, False, CurrentTime);
        XFlush(fConnection);
    }

    // Ctrl and a letter, pressed through the server as the keyboard would.
    void PressCtrl(KeySym letter)
    {
        KeyCode control = XKeysymToKeycode(fConnection, XK_Control_L);
        KeyCode key = XKeysymToKeycode(fConnection, letter);
        // Control goes down before the letter and up after it, since the letter's press must carry
        // the Control state to count as a shortcut.
        XTestFakeKeyEvent(fConnection, control, True, CurrentTime);
        XTestFakeKeyEvent(fConnection, key, True, CurrentTime);
        XTestFakeKeyEvent(fConnection, key, False, CurrentTime);
        XTestFakeKeyEvent(fConnection, control, False, CurrentTime);
        XFlush(fConnection);
    }

    std::string Text()
    {
        fWindow->Lock();
        // The text is copied while the lock is held, because the view's own buffer may change as
        // soon as the window handles another key.
        std::string text = fView->Text();
        fWindow->Unlock();
        return text;
    }

    test::SecondXClient fClient;
    Display* fConnection = nullptr;
    BWindow* fWindow = nullptr;
    // The window owns the view once AddChild has run, so TearDown quits only the window.
    BTextView* fView = nullptr;
    // X key codes start at 8, so 0 can stand for no free key found.
    KeyCode fDeadKey = 0;
};

} // namespace

TEST_F(X11TextView, TextCopiedInAnotherProgramPastesAndACopyReadsBackThere)
{
    std::string in = std::string(getenv("HOME")) + "/in.txt", out = std::string(getenv("HOME")) + "/out.txt";
    // The temporary stream is destroyed at the end of the statement, which writes the file out
    // before xclip opens it.
    std::ofstream(in) << "歌詞 from another program";
    const char* put[] = {"xclip", "-selection", "clipboard", "-i", in.c_str(), nullptr};
    ASSERT_EQ(run_with_files(put, "/dev/null", "/dev/null"), 0) << "xclip from Debian is needed";
    const char* get[] = {"xclip", "-selection", "clipboard", "-o", nullptr};
    // xclip holds the clipboard from a child of its own, which may take a moment.
    ASSERT_TRUE(test::eventually([&] {
        return run_with_files(get, "/dev/null", out) == 0 && read_file(out) == "歌詞 from another program";
    }));

    PressCtrl(XK_v);
    EXPECT_TRUE(test::eventually([&] { return Text() == "歌詞 from another program"; })) << Text();

    fWindow->Lock();
    // Offsets count bytes, and each of these characters takes three in UTF-8, so 0 to 6 covers the
    // first two.
    fView->Select(0, 6);
    fWindow->Unlock();
    PressCtrl(XK_c);
    EXPECT_TRUE(test::eventually([&] {
        return run_with_files(get, "/dev/null", out) == 0 && read_file(out) == "歌詞";
    })) << read_file(out);

    // Our own copy pastes from the process, without asking the server.
    fWindow->Lock();
    // Collapsing the selection to the end makes the paste append; with 0 to 6 still selected it
    // would replace those characters with themselves and show nothing.
    fView->Select(fView->TextLength(), fView->TextLength());
    fWindow->Unlock();
    PressCtrl(XK_v);
    EXPECT_TRUE(test::eventually([&] { return Text() == "歌詞 from another program歌詞"; })) << Text();
}

// Selecting text offers it to the desktop's primary selection, which other
// programs paste with the middle button; the clipboard stays as it was.
TEST_F(X11TextView, SelectedTextIsThePrimarySelectionOfOtherPrograms)
{
    std::string out = std::string(getenv("HOME")) + "/out.txt";
    fWindow->Lock();
    fView->SetText("一行目 and then 歌詞");
    // From a caret at the end, two presses of Left with Shift held select the last two characters.
    fView->Select(fView->TextLength(), fView->TextLength());
    fWindow->Unlock();
    KeyCode shift = XKeysymToKeycode(fConnection, XK_Shift_L);
    XTestFakeKeyEvent(fConnection, shift, True, CurrentTime);
    Press(XKeysymToKeycode(fConnection, XK_Left));
    Press(XKeysymToKeycode(fConnection, XK_Left));
    XTestFakeKeyEvent(fConnection, shift, False, CurrentTime);
    XFlush(fConnection);

    const char* primary[] = {"xclip", "-selection", "primary", "-o", nullptr};
    EXPECT_TRUE(test::eventually([&] {
        return run_with_files(primary, "/dev/null", out) == 0 && read_file(out) == "歌詞";
    })) << read_file(out);
    const char* clipboard[] = {"xclip", "-selection", "clipboard", "-o", nullptr};
    // xclip fails when nobody holds the clipboard; the empty string then stands in for its content
    // and the check passes.
    EXPECT_NE(run_with_files(clipboard, "/dev/null", out) == 0 ? read_file(out) : "", "歌詞");
}

TEST_F(X11TextView, AnOfferThatIsNoTextPastesNothing)
{
    std::string out = std::string(getenv("HOME")) + "/out.txt";
    fWindow->Lock();
    fView->SetText("kept");
    fView->SelectAll();
    fWindow->Unlock();
    PressCtrl(XK_c);
    const char* get[] = {"xclip", "-selection", "clipboard", "-o", nullptr};
    // Without this wait a late copy by the view could take the clipboard back after xclip has
    // claimed it.
    ASSERT_TRUE(test::eventually([&] {
        return run_with_files(get, "/dev/null", out) == 0 && read_file(out) == "kept";
    })) << "the view's copy holds the clipboard first";

    std::string image = std::string(getenv("HOME")) + "/image.png";
    std::ofstream(image) << "\x89PNG not text";
    const char* put[] = {"xclip", "-selection", "clipboard", "-t", "image/png", "-i", image.c_str(), nullptr};
    ASSERT_EQ(run_with_files(put, "/dev/null", "/dev/null"), 0);
    const char* targets[] = {"xclip", "-selection", "clipboard", "-o", "-t", "TARGETS", nullptr};
    ASSERT_TRUE(test::eventually([&] {
        return run_with_files(targets, "/dev/null", out) == 0
            && read_file(out).find("image/png") != std::string::npos;
    })) << "xclip holds the clipboard now";
    fWindow->Lock();
    // The caret goes behind the four bytes of "kept". If the text stayed selected, wrongly pasting
    // the older copy would replace it with the same word and go unnoticed.
    fView->Select(4, 4);
    fWindow->Unlock();
    PressCtrl(XK_v);
    // A paste that does nothing leaves no sign to wait for. Ctrl+A comes after it, so once
    // everything is selected the paste has had its turn.
    PressCtrl(XK_a);
    EXPECT_TRUE(test::eventually([&] {
        fWindow->Lock();
        int32 start = 0, end = 0;
        fView->GetSelection(&start, &end);
        fWindow->Unlock();
        // The end is not compared with 4, so the wait also finishes after a wrong paste and the
        // text check below reports it.
        return start == 0 && end > 0;
    })) << "the keys after the paste were handled";
    EXPECT_EQ(Text(), "kept") << "neither the image nor the older copy of our own pastes";
}

TEST_F(X11TextView, TheInputMethodComposesWhatItCommitsIntoOneCharacter)
{
    ASSERT_NE(fDeadKey, 0);
    Press(XKeysymToKeycode(fConnection, XK_a));
    EXPECT_TRUE(test::eventually([&] { return Text() == "a"; })) << "plain keys type as before";
    // The dead key must type nothing alone; with e it yields é, the two bytes C3 A9, after the a
    // already there.
    Press(fDeadKey);
    Press(XKeysymToKeycode(fConnection, XK_e));
    EXPECT_TRUE(test::eventually([&] { return Text() == "a\xc3\xa9"; }))
        << "the dead key and e commit é as one key: " << Text();
    PressCtrl(XK_a);
    EXPECT_TRUE(test::eventually([&] {
        fWindow->Lock();
        int32 start = -1, end = -1;
        fView->GetSelection(&start, &end);
        fWindow->Unlock();
        // One byte for a and two for é make 3; the starting values of -1 cannot pass for a result.
        return start == 0 && end == 3;
    }));
    Press(XKeysymToKeycode(fConnection, XK_BackSpace));
    EXPECT_TRUE(test::eventually([&] { return Text().empty(); })) << "editing keys pass the method";
}
