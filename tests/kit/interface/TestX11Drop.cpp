/*
 * Plays the source side of an XDND drag from a second X connection and checks which messages reach
 * a view of the kit. The fixture shows a window and finds its X id, then a DragSource announces a
 * type, a position and a drop, and serves the data when the target asks for it. Dropped messages
 * are stored by the view on the window's thread, and the tests fetch copies of them under the
 * window's lock.
 */
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <harness/Harness.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <storage/Path.h>

#include "WindowTestSupport.h"
#include "X11TestSupport.h"
#include "common/Eventually.h"
#include "common/TempHome.h"

using test::top_level_named;

namespace {

const char* kTitle = "Drop target";
const BRect kFrame(40, 50, 339, 249);

// Keeps what was dropped on it, read under the window's lock.
class DropView : public BView {
public:
    DropView(BRect frame) : BView(frame, "drop", B_FOLLOW_NONE, B_WILL_DRAW) {}
    void MessageReceived(BMessage* message) override
    {
        // Other messages pass through this method too, and must not be counted as drops.
        if (!message->WasDropped())
            return;
        drops.push_back(*message);
        // The two vectors grow together, so an index means the same drop in both.
        remote.push_back(message->IsSourceRemote());
    }
    std::vector<BMessage> drops;
    std::vector<bool> remote;
};

// Another X client that drags something onto a window through the XDND
// protocol, playing the file manager's part.
class DragSource {
public:
    DragSource(Display* x, ::Window target) : fX(x), fTarget(target)
    {
        // The window is not mapped. It serves as the identity of the source, owns the selection
        // and gets the target's answers.
        fSource = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
        // The target fetches the dropped data by asking the owner of this selection, so ownership
        // has to be taken before a drag starts.
        XSetSelectionOwner(x, AtomFor("XdndSelection"), fSource, CurrentTime);
    }
    ~DragSource() { XDestroyWindow(fX, fSource); }

    // Enters, moves to the screen point and drops data of that type. Whether
    // the target accepted at the move and finished the drop successfully.
    bool Drag(const char* type, const std::string& data, int x, int y, bool* accepted)
    {
        // The top byte carries the protocol version, 5. The lowest bit stays 0, which says that
        // the offered types fit into this message.
        Send("XdndEnter", 5L << 24, long(AtomFor(type)), 0, 0);
        // Both screen coordinates share one value, x in the upper 16 bits: (90, 110) becomes 90 *
        // 65536 + 110 = 5898350.
        Send("XdndPosition", 0, (long(x) << 16) | y, CurrentTime, long(AtomFor("XdndActionCopy")));
        // The answer to the move must be read before the drop is sent, because it tells whether
        // the target accepts.
        XEvent status = Wait([&](XEvent& e) {
            return e.type == ClientMessage && e.xclient.message_type == AtomFor("XdndStatus");
        });
        *accepted = (status.xclient.data.l[1] & 1) != 0;
        Send("XdndDrop", 0, CurrentTime, 0, 0);
        // The target may ask for the data before it reports the end, so requests are answered
        // until the finishing message comes.
        for (;;) {
            XEvent event = Wait([&](XEvent& e) {
                return e.type == SelectionRequest
                    || (e.type == ClientMessage && e.xclient.message_type == AtomFor("XdndFinished"));
            });
            if (event.type == ClientMessage)
                return event.xclient.message_type != None && (event.xclient.data.l[1] & 1) != 0;
            Answer(event.xselectionrequest, data);
        }
    }

private:
    ::Atom AtomFor(const char* name) { return XInternAtom(fX, name, False); }

    void Send(const char* type, long d1, long d2, long d3, long d4)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = fTarget;
        event.xclient.message_type = AtomFor(type);
        event.xclient.format = 32;
        // The first item names the source window in each message of the protocol used here, so
        // callers pass just the other four.
        event.xclient.data.l[0] = long(fSource);
        event.xclient.data.l[1] = d1;
        event.xclient.data.l[2] = d2;
        event.xclient.data.l[3] = d3;
        event.xclient.data.l[4] = d4;
        // An empty event mask makes the server deliver the event to the client that created the
        // target window.
        XSendEvent(fX, fTarget, False, NoEventMask, &event);
        XFlush(fX);
    }

    // Events that do not match are taken from the queue and dropped, so a caller has to wait for
    // all the kinds it needs in one call, as the loop in Drag does.
    template <typename Match>
    XEvent Wait(Match match)
    {
        XEvent event{};
        bool found = test::eventually([&] {
            // XNextEvent would block on an empty queue and defeat the time limit, so it is called
            // only while events are pending.
            while (XPending(fX) > 0) {
                XNextEvent(fX, &event);
                if (match(event))
                    return true;
            }
            return false;
        });
        EXPECT_TRUE(found) << "the target did not answer";
        if (!found)
            event.xclient.message_type = None;
        return event;
    }

    void Answer(const XSelectionRequestEvent& request, const std::string& data)
    {
        // The data must be stored on the requestor's window before the notification goes out,
        // because the notification tells the target that it can read the property.
        XChangeProperty(fX, request.requestor, request.property, request.target, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
        XEvent notify{};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        // These fields repeat those of the request, so that the target can match the answer to
        // what it asked for.
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.property = request.property;
        notify.xselection.time = request.time;
        XSendEvent(fX, request.requestor, False, NoEventMask, &notify);
        XFlush(fX);
    }

    Display* fX;
    ::Window fTarget;
    ::Window fSource;
};

class X11Drop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fClient.Connect());
        fX = fClient.X();
        auto* window = new BWindow(kFrame, kTitle, B_TITLED_WINDOW, 0);
        // The view covers the screen from (50, 60) to (239, 199), since the window starts at (40,
        // 50). The drop points in the tests lie inside that area.
        fView = new DropView(BRect(10, 10, 199, 149));
        window->AddChild(fView);
        fShown = std::make_unique<test::ShownWindow>(window);
        // The X id is needed as the target of the drag, and can be found only once the window has
        // appeared on the server.
        ASSERT_TRUE(test::eventually([&] { return (fTarget = top_level_named(fX, kTitle)) != 0; }));
    }
    void TearDown() override { fShown.reset(); }

    std::vector<BMessage> Drops(std::vector<bool>* remote = nullptr)
    {
        // Waits before taking the lock, since the window's thread may need the lock to finish
        // handling a drop.
        EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
        fShown->get()->Lock();
        // Copies are made while the lock is held, so the caller can examine them while the window
        // goes on running.
        auto drops = fView->drops;
        if (remote != nullptr)
            *remote = fView->remote;
        fShown->get()->Unlock();
        return drops;
    }

    test::SecondXClient fClient;
    Display* fX = nullptr;
    ::Window fTarget = 0;
    DropView* fView = nullptr;
    std::unique_ptr<test::ShownWindow> fShown;
};

} // namespace

TEST_F(X11Drop, AFileDraggedInArrivesAsRefsFromAnotherApplication)
{
    std::string file = test::temp_root() + "/dropped 歌.lrc";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the drag begins.
    std::ofstream(file) << "[00:01]la";
    // The name has a space and a character outside ASCII, so the URI escapes them: %20 for the
    // space and %E6%AD%8C for the three UTF-8 bytes of 歌.
    std::string list = "file://" + test::temp_root() + "/dropped%20%E6%AD%8C.lrc\r\n"
        + "http://example.com/not-a-file\r\n";
    DragSource source(fX, fTarget);
    bool accepted = false;
    ASSERT_TRUE(source.Drag("text/uri-list", list, 40 + 50, 50 + 60, &accepted));
    EXPECT_TRUE(accepted);

    std::vector<bool> remote;
    auto drops = Drops(&remote);
    // Fetches both vectors again at each try, so that remote matches the drops examined below.
    ASSERT_TRUE(test::eventually([&] { return !(drops = Drops(&remote)).empty(); }));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].what, B_SIMPLE_DATA);
    EXPECT_TRUE(remote[0]);
    // The point is still the screen position (90, 110) that was sent, not one relative to the
    // window or the view.
    EXPECT_EQ(drops[0].DropPoint(), BPoint(90, 110));
    entry_ref ref;
    ASSERT_EQ(drops[0].FindRef("refs", 0, &ref), B_OK);
    // Comparing with the unescaped path shows that the percent codes were decoded.
    EXPECT_EQ(BPath(&ref).Path(), file);
    EXPECT_NE(drops[0].FindRef("refs", 1, &ref), B_OK) << "a web address gives no reference";
}

TEST_F(X11Drop, TextDraggedInArrivesAsPlainTextAndOtherTypesAreRefused)
{
    DragSource source(fX, fTarget);
    bool accepted = false;
    // The type offered names a character set, but the message is expected to hold the text under
    // plain text/plain.
    ASSERT_TRUE(source.Drag("text/plain;charset=utf-8", "歌詞 line", 40 + 20, 50 + 20, &accepted));
    EXPECT_TRUE(accepted);
    std::vector<BMessage> drops;
    ASSERT_TRUE(test::eventually([&] { return !(drops = Drops()).empty(); }));
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(drops[0].FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
    // The size is passed along because the data need not end with a null byte.
    EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "歌詞 line");

    // The variable still holds true from the first drag, and Drag overwrites it with the new
    // answer.
    EXPECT_FALSE(source.Drag("image/png", "\x89PNG", 40 + 20, 50 + 20, &accepted));
    EXPECT_FALSE(accepted);
    // Still the one drop from before, so the refused image delivered no message.
    EXPECT_EQ(Drops().size(), 1u);
}
