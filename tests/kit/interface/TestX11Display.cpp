/*
 * Checks windows from outside the kit: a second X client finds them by title, reads their
 * properties, sends input and plays the part of a window manager, while screenshots show which
 * pixels reached the screen. The X11Display fixture opens that second connection before each test.
 * Requests travel between the two clients through the server, so tests poll with eventually
 * instead of expecting a result at once. Fields of a view or window that its own thread writes are
 * read under the window's lock, through an atomic or under a mutex.
 */
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <harness/XvfbServer.h>
#include <interface/Screen.h>
#include <interface/render/ImageSurface.h>
#include <interface/render/Painter.h>
#include <support/OS.h>
#include <unistd.h>

#include "WindowTestSupport.h"
#include "X11TestSupport.h"
#include "common/TempHome.h"
#include "common/Eventually.h"

using test::RecordingView;
using test::top_level_named;
using test::window_name;
using Log = std::vector<std::string>;

namespace {

const char* kTitle = "歌詞エディタ";
const char* kText = "歌詞 [01:23:45]";
// Edges are inclusive, so this is 400 by 100 pixels, with the top left corner at 40, 50 on the
// screen.
const BRect kFrame(40, 50, 439, 149);

// Both the view on the screen and the expected image take their font from here, so a difference
// between them comes from the way the pixels travelled.
BFont lyrics_font()
{
    BFont font(be_plain_font);
    font.SetFamilyAndFace("Haru", B_REGULAR_FACE);
    font.SetSize(40);
    return font;
}

// Draws kText at the same point and on the same white as the expected image in the screenshot
// test, which must be changed along with it.
class TextView : public BView {
public:
    TextView(BRect frame) : BView(frame, "text", B_FOLLOW_ALL, B_WILL_DRAW)
    {
        BFont font = lyrics_font();
        SetFont(&font);
        SetViewColor(255, 255, 255);
    }
    void Draw(BRect) override { DrawString(kText, BPoint(10, 60)); }
};

// A screenshot by the X server itself, in xwd's file format.
struct Screenshot {
    int32 width = 0, height = 0;
    std::vector<uint32> pixels;

    // Returns false if the program fails, the file is too short or the pixels are not 32 bits
    // wide, so that a caller can poll and try again. Pixels end up as 0xRRGGBB, row by row from
    // the top left.
    bool Take(const std::string& path)
    {
        const char* argv[] = {"xwd", "-root", "-silent", "-out", path.c_str(), nullptr};
        if (kit::harness::run_program(argv) != 0)
            return false;
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Header fields are 32-bit words with the high byte first, whatever the byte order of the
        // pixels. Nothing here checks the size of data.
        auto field = [&](int index) {
            const uint8* p = data.data() + index * 4;
            return uint32(p[0]) << 24 | uint32(p[1]) << 16 | uint32(p[2]) << 8 | p[3];
        };
        // 100 bytes are 25 words. The highest one read below is word 19, so every field is known
        // to be there before it is read.
        if (data.size() < 100)
            return false;
        uint32 headerSize = field(0), byteOrder = field(7), bitsPerPixel = field(11);
        uint32 bytesPerLine = field(12), colors = field(19);
        width = int32(field(4));
        height = int32(field(5));
        // The colour table lies between header and pixels, with 12 bytes for each entry, and has
        // to be skipped even though the pixels hold their colours directly.
        size_t offset = headerSize + colors * 12;
        if (bitsPerPixel != 32 || data.size() < offset + size_t(bytesPerLine) * size_t(height))
            return false;
        pixels.resize(size_t(width) * size_t(height));
        for (int32 y = 0; y < height; y++)
            for (int32 x = 0; x < width; x++) {
                // Rows are stepped by bytesPerLine and not by width * 4, because a row may be
                // padded at its end.
                const uint8* p = data.data() + offset + size_t(y) * bytesPerLine + size_t(x) * 4;
                // Byte order 0 stores blue, green, red and an unused byte; the other order stores
                // the unused byte first, then red, green and blue. Either way pure red comes out
                // as 0xff0000.
                pixels[size_t(y) * size_t(width) + size_t(x)] = byteOrder == 0
                    ? (uint32(p[2]) << 16 | uint32(p[1]) << 8 | p[0])
                    : (uint32(p[1]) << 16 | uint32(p[2]) << 8 | p[3]);
            }
        return true;
    }
    // Needs a Take that succeeded and a point inside the picture, as the index is not checked.
    uint32 At(int32 x, int32 y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Gives the colour the form Screenshot::At returns, without alpha, so the two compare directly:
// red 255 alone becomes 0xff0000.
uint32 rgb_of(rgb_color c)
{
    return uint32(c.red) << 16 | uint32(c.green) << 8 | c.blue;
}

bool has_top_level_named(Display* x, const std::string& title)
{
    return top_level_named(x, title) != 0;
}

// Reads at most 32 atoms. A property that is absent or of another type gives an empty list, so
// callers need no separate test for it.
std::vector<Atom> atoms_of(Display* x, ::Window window, const char* property)
{
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    // Xlib hands out items of format 32 as longs, even where a long has 64 bits, which is why the
    // data can be read as an array of Atom.
    if (XGetWindowProperty(x, window, XInternAtom(x, property, False), 0, 32, False, XA_ATOM,
            &type, &format, &count, &after, &data) == Success && data != nullptr)
        atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    // Xlib can return a buffer that holds no items, so it is freed whenever there is one, not just
    // when atoms were copied.
    if (data != nullptr)
        XFree(data);
    return atoms;
}

// Holds the second client's connection for the tests. If connecting fails, the assertion in SetUp
// keeps the test body from running on a null display.
class X11Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fClient.Connect());
        fConnection = fClient.X();
    }

    bool OneOfOurWindowsHasTheFocus()
    {
        ::Window focus;
        int revert;
        XGetInputFocus(fConnection, &focus, &revert);
        // None is 0 and PointerRoot is 1, so a larger value is a real window. Which window it is,
        // or whose, is not checked.
        return focus > PointerRoot;
    }

    // A window whose one view, filling it, has the focus.
    static BWindow* NewWindowWithFocusedView(RecordingView** view)
    {
        // The window comes back not yet shown, and the callers hand it to a ShownWindow. The view
        // belongs to the window it was added to, so the pointer is good only as long as that
        // window lives.
        auto* window = new BWindow(kFrame, kTitle, B_TITLED_WINDOW, 0);
        *view = new RecordingView(window->Bounds(), "view", B_FOLLOW_ALL, B_WILL_DRAW);
        window->AddChild(*view);
        window->Lock();
        (*view)->MakeFocus();
        window->Unlock();
        return window;
    }

    // The press goes through the server like one from a keyboard, so a modifier stays down for
    // later keys until it is released by a second call with down false.
    void Key(KeySym sym, bool down)
    {
        XTestFakeKeyEvent(fConnection, XKeysymToKeycode(fConnection, sym), down, CurrentTime);
        // Xlib buffers requests, and without the flush the key might not leave this process while
        // the test waits for its effect.
        XFlush(fConnection);
    }

    test::SecondXClient fClient;
    Display* fConnection = nullptr;
};

} // namespace

TEST_F(X11Display, AJapaneseTitledWindowShowsFallbackGlyphsInTheServersScreenshot)
{
    EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 1023, 767));
    auto* window = new BWindow(kFrame, kTitle, B_TITLED_WINDOW, 0);
    window->AddChild(new TextView(window->Bounds()));
    test::ShownWindow shown(window);
    ASSERT_TRUE(test::eventually([&] { return has_top_level_named(fConnection, kTitle); }));

    // The same text drawn by the painter into an image of the window's size.
    kit::ImageSurface expected(int32(kFrame.Width()) + 1, int32(kFrame.Height()) + 1);
    {
        kit::Painter painter(expected);
        painter.SetHighColor(make_color(255, 255, 255));
        painter.FillRect(expected.Bounds());
        painter.SetHighColor(make_color(0, 0, 0));
        painter.DrawString(kText, int32(std::strlen(kText)), BPoint(10, 60), lyrics_font());
    }

    Screenshot shot;
    int32 ink = 0, matching = 0, total = 0;
    // A window can be on the screen before its content is, so each try takes a fresh screenshot
    // and counts from zero. The counters live outside the lambda so that the failure message can
    // show the last try.
    ASSERT_TRUE(test::eventually([&] {
        if (!shot.Take(test::temp_root() + "/screen.xwd"))
            return false;
        ink = matching = total = 0;
        for (int32 y = 0; y < expected.Height(); y++)
            for (int32 x = 0; x < expected.Width(); x++) {
                uint32 seen = shot.At(int32(kFrame.left) + x, int32(kFrame.top) + y);
                total++;
                matching += seen == rgb_of(expected.PixelAt(x, y));
                // Dark pixels are counted separately, as two blank pictures would match too. The
                // low byte, blue, is enough to tell black text from white ground.
                ink += (seen & 0xff) < 128;
            }
        return matching == total;
    })) << matching << " of " << total << " pixels as drawn";
    EXPECT_GT(ink, 500) << "the glyphs are there";
    // The expected colour is the black of the bare screen, so a border or a shifted window would
    // show here.
    EXPECT_EQ(shot.At(int32(kFrame.left) - 1, int32(kFrame.top) + 10), 0u)
        << "nothing drawn outside the window";
}

// The segments of shared memory this process made, by size, with the number of
// processes that map each (this one and the server).
std::map<size_t, int> own_shared_segments()
{
    std::map<size_t, int> segments;
    std::ifstream table("/proc/sysvipc/shm");
    std::string header;
    std::getline(table, header);
    long key, id, perms, cpid, lpid, attached;
    size_t size;
    // Each line is read up to its count of attached processes, and the rest is thrown away by the
    // getline below. Two segments of the same size share one entry, where the later one wins.
    while (table >> key >> id >> perms >> size >> cpid >> lpid >> attached) {
        if (cpid == long(getpid()))
            segments[size] = int(attached);
        std::getline(table, header);
    }
    return segments;
}

// The pixels of a window go to the server through memory both map where the
// server can, and over the connection where it cannot; both show the same.
class X11Presenting : public X11Display, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The variable has to be set before the fixture's own SetUp connects, so that it is in
        // place for whatever opens a display from then on.
        ASSERT_EQ(setenv("KIT_X11_SHARED_MEMORY", GetParam() ? "1" : "0", 1), 0);
        X11Display::SetUp();
    }
};

INSTANTIATE_TEST_SUITE_P(Pixels, X11Presenting, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) {
        return info.param ? "ThroughSharedMemory" : "OverTheConnection";
    });

TEST_P(X11Presenting, AnImageThatChangedInPartShowsTheChangeAndKeepsTheRest)
{
    auto* window = new BWindow(kFrame, kTitle, B_TITLED_WINDOW, 0);
    auto* view = new test::SquaresView(window->Bounds());
    window->AddChild(view);
    window->Lock();
    // The key presses below go to the view with the focus, and each one is expected to turn the
    // next square red.
    view->MakeFocus();
    window->Unlock();
    test::ShownWindow shown(window);
    Screenshot shot;
    // Turns a point of the view into one of the screen and reads the last screenshot, without
    // taking a new one. The checks after shows therefore look at the picture that met its
    // condition.
    auto at = [&](BPoint where) {
        return shot.At(int32(kFrame.left + where.x), int32(kFrame.top + where.y));
    };
    // Each look takes a screenshot through another program, which is slow on a
    // loaded machine (and slower under the sanitizers): wait long enough for a
    // few of them.
    auto shows = [&](std::function<bool()> condition) {
        return test::eventually(
            [&] { return shot.Take(test::temp_root() + "/screen.xwd") && condition(); },
            std::chrono::seconds(30));
    };
    // Blue at this point proves that the first full picture arrived. The wait for the focus
    // follows because a key sent earlier would reach no view.
    ASSERT_TRUE(shows([&] { return at(BPoint(200, 80)) == 0x0000ffu; }));
    ASSERT_TRUE(test::eventually([&] { return OneOfOurWindowsHasTheFocus(); }));

    for (int32 square = 0; square < 2; square++) {
        Key(XK_space, true);
        Key(XK_space, false);
        BRect changed = test::SquaresView::Square(square);
        EXPECT_TRUE(shows([&] {
            return at(changed.LeftTop()) == 0xff0000u && at(changed.RightBottom()) == 0xff0000u;
        })) << "square " << square;
        // The pixels diagonally outside two corners must still be blue, so a change presented too
        // large or in the wrong place is caught.
        EXPECT_EQ(at(changed.LeftTop() - BPoint(1, 1)), 0x0000ffu);
        EXPECT_EQ(at(changed.RightBottom() + BPoint(1, 1)), 0x0000ffu);
    }
    // Read from the screenshot taken after the second square changed, so a partial update that
    // lost earlier pixels would fail here.
    EXPECT_EQ(at(test::SquaresView::Square(0).LeftTop()), 0xff0000u) << "the first change stays";
    EXPECT_EQ(at(BPoint(200, 80)), 0x0000ffu);
}

TEST_P(X11Presenting, AWindowsSharedPixelsGoWithTheWindow)
{
    // 400 by 100 pixels of 4 bytes, 160000 in all, which is the key the segment is looked up by.
    const size_t windowBytes = size_t(kFrame.Width() + 1) * size_t(kFrame.Height() + 1) * 4;
    auto* window = new BWindow(kFrame, kTitle, B_TITLED_WINDOW, 0);
    window->AddChild(new test::SquaresView(window->Bounds()));
    {
        // The inner block ends the life of ShownWindow, so the check after it sees what remains
        // once the window is gone.
        test::ShownWindow shown(window);
        ASSERT_TRUE(test::eventually([&] { return has_top_level_named(fConnection, kTitle); }));
        if (GetParam()) {
            // Looking up a size that is not in the map yields 0, so a segment not made yet simply
            // leads to another try.
            EXPECT_TRUE(test::eventually([&] { return own_shared_segments()[windowBytes] == 2; }))
                << "this process and the server map the window's pixels";
        } else {
            EXPECT_TRUE(own_shared_segments().empty());
        }
    }
    EXPECT_TRUE(test::eventually([&] { return own_shared_segments().empty(); }))
        << "no segment outlives its window";
}

TEST_F(X11Display, KeysAndClicksSentThroughTheServerReachTheView)
{
    RecordingView* view = nullptr;
    test::ShownWindow shown(NewWindowWithFocusedView(&view));
    BWindow* window = shown.get();
    ASSERT_TRUE(test::eventually([&] { return OneOfOurWindowsHasTheFocus(); }));

    // Takes a copy of the log and gives an empty string while nothing is recorded, so it can be
    // polled from the start.
    auto last_entry = [&] {
        Log log = shown.Log(view);
        return log.empty() ? std::string() : log.back();
    };
    Key(XK_a, true);
    Key(XK_a, false);
    EXPECT_TRUE(test::eventually([&] { return last_entry() == "KeyDown a"; })) << last_entry();

    Key(XK_Shift_L, true);
    Key(XK_b, true);
    Key(XK_b, false);
    Key(XK_Shift_L, false);
    EXPECT_TRUE(test::eventually([&] { return last_entry() == "KeyDown B"; })) << last_entry();
    window->Lock();
    // The view gets the shifted letter B as its text, while the raw character stays b: the key
    // without its modifiers.
    EXPECT_EQ(view->modifiers & B_SHIFT_KEY, B_SHIFT_KEY);
    EXPECT_EQ(view->rawChar, 'b');
    window->Unlock();

    Key(XK_Escape, true);
    Key(XK_Escape, false);
    EXPECT_TRUE(test::eventually([&] { return last_entry() == "KeyDown \x1b"; })) << last_entry();

    // Ctrl is Command and Control together, and types the plain letter.
    Key(XK_Control_L, true);
    Key(XK_s, true);
    Key(XK_s, false);
    Key(XK_Control_L, false);
    EXPECT_TRUE(test::eventually([&] { return last_entry() == "KeyDown s"; })) << last_entry();
    window->Lock();
    EXPECT_EQ(view->modifiers & (B_COMMAND_KEY | B_CONTROL_KEY), B_COMMAND_KEY | B_CONTROL_KEY);
    window->Unlock();

    // The server takes screen positions, so 30, 20 in the view is 70, 70 on the screen.
    XTestFakeMotionEvent(fConnection, 0, int(kFrame.left) + 30, int(kFrame.top) + 20, CurrentTime);
    XTestFakeButtonEvent(fConnection, 1, True, CurrentTime);
    XTestFakeButtonEvent(fConnection, 1, False, CurrentTime);
    XFlush(fConnection);
    EXPECT_TRUE(test::eventually([&] { return last_entry() == "MouseUp 30,20"; })) << last_entry();
    // Press and release are sent together, so MouseDown may already be followed by MouseUp when
    // the log is read. It is looked for in the whole log and not at its end.
    Log log = shown.Log(view);
    EXPECT_NE(std::find(log.begin(), log.end(), "MouseDown 30,20"), log.end());

    // The pointer leaving the window is an exit from the view it was in.
    XTestFakeMotionEvent(fConnection, 0, int(kFrame.left) - 10, int(kFrame.top) + 20, CurrentTime);
    XFlush(fConnection);
    EXPECT_TRUE(test::eventually([&] { return last_entry() == "MouseMoved exited -10,20"; }))
        << last_entry();
}

// The server's time now, from the notice of a property changed on a window of
// the second client.
Time server_time(Display* x)
{
    ::Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    // The window must ask for property changes before the change is made, or no notice would come
    // and the wait below would never end.
    XSelectInput(x, probe, PropertyChangeMask);
    Atom atom = XInternAtom(x, "KIT_TEST_TIME", False);
    // Writing no bytes at all is still a change to the server, which sends a notice stamped with
    // its time in milliseconds.
    XChangeProperty(x, probe, atom, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent event;
    XWindowEvent(x, probe, PropertyChangeMask, &event);
    XDestroyWindow(x, probe);
    return event.xproperty.time;
}

TEST_F(X11Display, AKeyCarriesTheServersTimeOfItsPressMappedToTheSystemClock)
{
    RecordingView* view = nullptr;
    test::ShownWindow shown(NewWindowWithFocusedView(&view));
    BWindow* window = shown.get();
    ASSERT_TRUE(test::eventually([&] { return OneOfOurWindowsHasTheFocus(); }));
    // Counts entries that begin with KeyDown and ignores others, such as mouse movements, that may
    // come in between.
    auto keys = [&] {
        window->Lock();
        auto count = std::count_if(view->log.begin(), view->log.end(),
            [](const std::string& entry) { return entry.rfind("KeyDown", 0) == 0; });
        window->Unlock();
        return count;
    };

    bigtime_t before = system_time();
    Key(XK_a, true);
    Key(XK_a, false);
    ASSERT_TRUE(test::eventually([&] { return keys() == 1; }));
    window->Lock();
    bigtime_t pressed = view->when;
    window->Unlock();
    // The server counts whole milliseconds, so the mapped time can lie slightly before the press.
    // 2000 microseconds allow for that.
    EXPECT_GE(pressed, before - 2000);
    EXPECT_LE(pressed, system_time());

    // A press the server saw 400 ms before it reaches the display.
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = fConnection;
    int revert = 0;
    XGetInputFocus(fConnection, &event.xkey.window, &revert);
    event.xkey.root = DefaultRootWindow(fConnection);
    event.xkey.time = server_time(fConnection) - 400;
    event.xkey.keycode = XKeysymToKeycode(fConnection, XK_b);
    event.xkey.same_screen = True;
    // Taken after server_time has made its round trip, so the server's time in the event is a
    // little older than sent. The range of 390 to 420 ms before sent leaves more room on that
    // side.
    bigtime_t sent = system_time();
    XSendEvent(fConnection, event.xkey.window, True, KeyPressMask, &event);
    XFlush(fConnection);
    ASSERT_TRUE(test::eventually([&] { return keys() == 2; }));
    window->Lock();
    bigtime_t late = view->when;
    window->Unlock();
    EXPECT_LE(late, sent - 390000);
    EXPECT_GE(late, sent - 420000);
}

TEST_F(X11Display, FloatingFeelsAreAboveAndBorderedLooksAreUndecoratedPopUps)
{
    auto* window = new BWindow(kFrame, kTitle, B_TITLED_WINDOW, 0);
    test::ShownWindow shown(window);
    auto* tip = new BWindow(BRect(10, 10, 59, 29), "tip", B_BORDERED_WINDOW_LOOK,
        B_FLOATING_APP_WINDOW_FEEL, B_AVOID_FOCUS | B_AVOID_FRONT);
    test::ShownWindow shownTip(tip);
    ::Window main = 0, popUp = 0;
    ASSERT_TRUE(test::eventually([&] {
        main = top_level_named(fConnection, kTitle);
        popUp = top_level_named(fConnection, "tip");
        return main != 0 && popUp != 0;
    }));
    Atom above = XInternAtom(fConnection, "_NET_WM_STATE_ABOVE", False);
    // _NET_WM_STATE is a list of atoms, and a window is above the others if the list holds
    // _NET_WM_STATE_ABOVE.
    auto is_above = [&](::Window w) {
        std::vector<Atom> state = atoms_of(fConnection, w, "_NET_WM_STATE");
        return std::find(state.begin(), state.end(), above) != state.end();
    };
    XWindowAttributes attributes;
    XGetWindowAttributes(fConnection, popUp, &attributes);
    // A window with override_redirect is left alone by window managers, which is what keeps the
    // tip free of a title bar and border.
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_TRUE(is_above(popUp));
    XGetWindowAttributes(fConnection, main, &attributes);
    EXPECT_FALSE(attributes.override_redirect);
    EXPECT_FALSE(is_above(main));

    // Changing the feel of a window that is not shown yet takes effect at once.
    window->Lock();
    window->Hide();
    window->SetFeel(B_FLOATING_ALL_WINDOW_FEEL);
    window->Unlock();
    EXPECT_TRUE(test::eventually([&] { return is_above(main); }));
}

namespace {

// Refuses each request to quit and counts them. The counter is atomic because the test polls it
// without holding the window's lock.
class CloseCountingWindow : public BWindow {
public:
    CloseCountingWindow() : BWindow(kFrame, kTitle, B_TITLED_WINDOW, 0) {}
    bool QuitRequested() override
    {
        asked++;
        return false;
    }
    std::atomic<int> asked = 0;
};

} // namespace

TEST_F(X11Display, TheCloseBoxAsksTheWindowToQuit)
{
    auto* window = new CloseCountingWindow;
    test::ShownWindow shown(window);
    ::Window main = 0;
    ASSERT_TRUE(
        test::eventually([&] { return (main = top_level_named(fConnection, kTitle)) != 0; }));

    // What a window manager sends when the user clicks the close box.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = main;
    event.xclient.message_type = XInternAtom(fConnection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The first data word names the protocol. Without WM_DELETE_WINDOW there, the message would
    // not be a request to close.
    event.xclient.data.l[0] = long(XInternAtom(fConnection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is the kit's connection.
    XSendEvent(fConnection, main, False, NoEventMask, &event);
    XFlush(fConnection);
    EXPECT_TRUE(test::eventually([&] { return window->asked == 1; }));
}

// Another client destroying the window (a tool that closes windows, a window
// manager that crashed) is the user closing it: the program goes on, the
// window is asked to quit, and one that refuses stays on the screen.
TEST_F(X11Display, AWindowDestroyedByAnotherClientIsAskedToCloseAndStaysWhenItRefuses)
{
    auto* window = new CloseCountingWindow;
    window->AddChild(new TextView(window->Bounds()));
    test::ShownWindow shown(window);
    ::Window main = 0;
    ASSERT_TRUE(
        test::eventually([&] { return (main = top_level_named(fConnection, kTitle)) != 0; }));

    XDestroyWindow(fConnection, main);
    // Waits until the server has handled the destruction, so the checks below do not race with a
    // request still in the buffer.
    XSync(fConnection, False);
    EXPECT_TRUE(test::eventually([&] { return window->asked == 1; }));
    // The window refused to close, so it shows again; drawing into it is no
    // error that ends the program, and it hides and shows as before.
    ::Window again = 0;
    // True once a window of the same title but another id is visible. Comparing with main keeps
    // the destroyed window from passing for its successor, and again follows whichever window is
    // found.
    auto shown_again = [&] {
        again = top_level_named(fConnection, kTitle);
        XWindowAttributes attributes;
        return again != 0 && again != main && XGetWindowAttributes(fConnection, again, &attributes)
            && attributes.map_state == IsViewable;
    };
    EXPECT_TRUE(test::eventually(shown_again));
    ASSERT_TRUE(window->Lock());
    // Forces a draw into the new window, then hides it within the same lock, so drawing and hiding
    // follow closely on each other.
    window->ChildAt(0)->Invalidate();
    window->Hide();
    window->Unlock();
    EXPECT_TRUE(test::eventually([&] { return !shown_again(); }));
    ASSERT_TRUE(window->Lock());
    window->Show();
    window->Unlock();
    EXPECT_TRUE(test::eventually(shown_again));
}

TEST_F(X11Display, DesktopsTheWindowManagerPutsAWindowOnAreItsWorkspaces)
{
    auto* window = new BWindow(kFrame, kTitle, B_TITLED_WINDOW, 0);
    test::ShownWindow shown(window);
    ::Window main = 0;
    ASSERT_TRUE(
        test::eventually([&] { return (main = top_level_named(fConnection, kTitle)) != 0; }));
    EXPECT_EQ(window->Workspaces(), 1u);

    // The property has format 32, for which Xlib expects a long in memory, so the parameter must
    // not become an int.
    auto put_on_desktop = [&](long desktop) {
        XChangeProperty(fConnection, main, XInternAtom(fConnection, "_NET_WM_DESKTOP", False),
            XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&desktop), 1);
        XFlush(fConnection);
    };
    // Desktops count from 0 and Workspaces is a bit mask, so desktop 2 is 1 << 2, or 0x4.
    put_on_desktop(2);
    EXPECT_TRUE(test::eventually([&] { return window->Workspaces() == 0x4u; }))
        << window->Workspaces();
    // 0xffffffff is the value window managers set for a window that is on all desktops.
    put_on_desktop(0xffffffffL);
    EXPECT_TRUE(test::eventually([&] { return window->Workspaces() == B_ALL_WORKSPACES; }))
        << window->Workspaces();
}

namespace {

class WorkspaceWatchingWindow : public BWindow {
public:
    WorkspaceWatchingWindow() : BWindow(kFrame, kTitle, B_TITLED_WINDOW, 0) {}
    void WorkspaceActivated(int32 workspace, bool active) override
    {
        std::lock_guard<std::mutex> lock(fSeenLock);
        // Leaving a workspace is stored as -1 - workspace, so that leaving 0 (-1) differs from
        // entering 0 (0). Leaving 1 would be -2.
        fSeen.push_back(active ? workspace : -1 - workspace);
    }
    // Returns a copy made under the mutex, so the test can look at it while the window goes on
    // recording.
    std::vector<int32> Seen()
    {
        std::lock_guard<std::mutex> lock(fSeenLock);
        return fSeen;
    }

private:
    std::mutex fSeenLock;
    std::vector<int32> fSeen;
};

} // namespace

TEST_F(X11Display, OnlyTheWindowsOfAWorkspaceHearItActivated)
{
    auto* window = new WorkspaceWatchingWindow;
    test::ShownWindow shown(window);
    ASSERT_TRUE(test::eventually([&] { return top_level_named(fConnection, kTitle) != 0; }));

    // What a window manager does when the user switches desktops.
    auto switch_to = [&](long desktop) {
        XChangeProperty(fConnection, DefaultRootWindow(fConnection),
            XInternAtom(fConnection, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 32,
            PropModeReplace, reinterpret_cast<unsigned char*>(&desktop), 1);
        XFlush(fConnection);
    };
    // The window is on workspace 0. Going to 1 leaves it, going on to 2 concerns other workspaces,
    // and going to 0 enters it again, so two entries are expected out of three switches.
    switch_to(1);
    ASSERT_TRUE(test::eventually([&] { return !window->Seen().empty(); }));
    switch_to(2);
    switch_to(0);
    // Waits for at least two entries and not exactly two, so that an extra one shows up in the
    // comparison below.
    EXPECT_TRUE(test::eventually([&] { return window->Seen().size() >= 2; }));
    EXPECT_EQ(window->Seen(), (std::vector<int32>{-1, 0})) << "left 0, came back to 0";
}

TEST_F(X11Display, ModifiersHeldBeforeAnyWindowExistsAreSeen)
{
    Key(XK_Shift_L, true);
    Key(XK_Control_L, true);
    // The left Ctrl key sets both Command and Control, so two keys give three bits.
    const uint32 held = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY;
    EXPECT_TRUE(test::eventually([&] { return (modifiers() & held) == held; })) << modifiers();
    // The keys are released here because the server would otherwise keep them down for whatever
    // follows.
    Key(XK_Control_L, false);
    Key(XK_Shift_L, false);
    EXPECT_TRUE(test::eventually([&] { return (modifiers() & held) == 0; })) << modifiers();
}

namespace {

// A resourceDpi of 0 stands for a desktop without the setting, where the scale comes from
// serverDpi.
struct DensityCase {
    int serverDpi;
    int resourceDpi;
    int scale;
};

// GoogleTest finds this by the type of its argument and uses it to describe the case when a test
// fails.
void PrintTo(const DensityCase& c, std::ostream* out)
{
    *out << c.serverDpi << " dpi, Xft.dpi " << c.resourceDpi << ": scale " << c.scale;
}

} // namespace

class X11Density : public ::testing::TestWithParam<DensityCase> {};

// The desktop's Xft.dpi, else the server's resolution, makes a unit of the
// interface one or more whole pixels: a window takes that many pixels of the
// screen, and the screen's frame counts in units.
TEST_P(X11Density, AWindowTakesThePixelsOfItsUnitsAtTheDesktopsResolution)
{
    DensityCase c = GetParam();
    test::SecondXClient::Desktop desktop;
    desktop.width = 2048;
    desktop.height = 1536;
    desktop.dpi = c.serverDpi;
    desktop.resourceDpi = c.resourceDpi;
    test::SecondXClient client(desktop);
    ASSERT_TRUE(client.Connect(test::SecondXClient::KitDisplay::Later));
    Display* x = client.X();

    auto* window = new BWindow(BRect(20, 30, 119, 79), kTitle, B_TITLED_WINDOW, 0);
    test::ShownWindow shown(window);
    ::Window shownX = 0;
    ASSERT_TRUE(test::eventually([&] { return (shownX = top_level_named(x, kTitle)) != 0; }));
    EXPECT_TRUE(test::eventually([&] {
        // The frame covers 20 to 119 and 30 to 79, edges included. At scale 2 that is 40 to 239
        // and 60 to 159: the far edge is doubled as 120 and then reduced by 1, since doubling 119
        // would lose a pixel.
        return test::content_on_screen(x, shownX)
            == BRect(20 * c.scale, 30 * c.scale, 120 * c.scale - 1, 80 * c.scale - 1);
    })) << test::content_on_screen(x, shownX).Width();
    // In units the screen shrinks as the scale grows: 2048 by 1536 pixels at scale 2 give a frame
    // from 0, 0 to 1023, 767.
    EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 2048 / c.scale - 1, 1536 / c.scale - 1));
}

// The cases cover each source alone and both in conflict. With 192 from the server and 96 from the
// desktop the scale is 1, so the desktop's value wins.
INSTANTIATE_TEST_SUITE_P(Resolutions, X11Density,
    ::testing::Values(DensityCase{96, 0, 1}, DensityCase{96, 192, 2}, DensityCase{192, 0, 2},
        DensityCase{192, 96, 1}),
    [](const ::testing::TestParamInfo<DensityCase>& info) {
        return "Server" + std::to_string(info.param.serverDpi) + "Xft"
            + std::to_string(info.param.resourceDpi);
    });
