/*
 * Checks how files, text and drags dropped on a window reach its views as messages. Most tests
 * build a window, send a drop or mouse events through the harness, and call wait_for_idle so that
 * the window has handled them. They then read what the views recorded, with the window locked,
 * because the window's own thread fills those records. The splitting of URI lists into paths is
 * tested directly, without a window.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/ListView.h>
#include <interface/ScrollView.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <interface/private/DropMessages.h>
#include <storage/Entry.h>
#include <storage/Path.h>

#include "common/TempHome.h"
#include "WindowTestSupport.h"

using namespace kit::harness;
using test::ShownWindow;

namespace {

// Keeps a copy of every message it receives, and drags a message of its own
// when pressed, if asked to.
class DropView : public BView {
public:
    DropView(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW) {}

    // The four vectors grow together, so one index describes the same message in each of them. The
    // base class is not called: a message that gets here is taken and climbs no further.
    void MessageReceived(BMessage* message) override
    {
        received.push_back(*message);
        wasDropped.push_back(message->WasDropped());
        remote.push_back(message->IsSourceRemote());
        dropPoint.push_back(message->DropPoint());
    }
    void MouseDown(BPoint where) override
    {
        if (!dragOnPress)
            return;
        // The string field named "what" has nothing to do with the message's what code, which is
        // B_SIMPLE_DATA. The field is the mark by which the drop is recognised at the other end.
        BMessage drag(B_SIMPLE_DATA);
        drag.AddString("what", "dragged");
        DragMessage(&drag, BRect(where.x - 2, where.y - 2, where.x + 2, where.y + 2));
    }
    void MouseMoved(BPoint, uint32, const BMessage* dragMessage) override
    {
        // Plain moves come with a null message and are not counted.
        if (dragMessage != nullptr)
            movesWithDrag++;
    }

    std::vector<BMessage> received;
    std::vector<bool> wasDropped, remote;
    std::vector<BPoint> dropPoint;
    bool dragOnPress = false;
    int movesWithDrag = 0;
};

// parent fills the left half of the window, inner lies within it from 20 to 59 both ways, and
// other fills the right half. The content area starts at (100, 100) on the screen, so window point
// (30, 40) is screen point (130, 140). The view pointers own nothing: the views belong to the
// window.
struct DropWindow {
    DropWindow()
    {
        auto* window = new BWindow(BRect(100, 100, 299, 199), "Drops", B_TITLED_WINDOW, 0);
        parent = new DropView(BRect(0, 0, 99, 99), "parent");
        inner = new DropView(BRect(20, 20, 59, 59), "inner");
        other = new DropView(BRect(100, 0, 199, 99), "other");
        parent->AddChild(inner);
        window->AddChild(parent);
        window->AddChild(other);
        shown = std::make_unique<ShownWindow>(window);
    }
    BWindow* window() const { return shown->get(); }

    DropView* parent;
    DropView* inner;
    DropView* other;
    std::unique_ptr<ShownWindow> shown;
};

std::string make_file(const char* name)
{
    std::string path = test::temp_root() + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path) << "x";
    return path;
}

int32 ref_count(const BMessage& message)
{
    type_code type;
    // Starts at zero, the answer for a message without references.
    int32 count = 0;
    message.GetInfo("refs", &type, &count);
    return count;
}

} // namespace

TEST(DragAndDrop, DroppedFilesArriveAtTheViewUnderThePointer)
{
    DropWindow w;
    std::string lyrics = make_file("歌 song.lrc");
    std::string vanished = test::temp_root() + "/gone.lrc";
    // (30, 40) lies in both parent and inner. One of the two paths has no file behind it.
    drop_refs(w.window(), BPoint(30, 40), {lyrics, vanished});
    // The last argument makes this drop come from the same application, which IsSourceRemote must
    // then report.
    drop_refs(w.window(), BPoint(150, 10), {lyrics}, false);
    ASSERT_EQ(wait_for_idle(), B_OK);

    w.window()->Lock();
    EXPECT_TRUE(w.parent->received.empty()) << "the innermost view takes it";
    ASSERT_EQ(w.inner->received.size(), 1u);
    // A reference into the vector, good only while the lock is held: another message would make
    // the vector grow and could move its elements.
    const BMessage& drop = w.inner->received[0];
    EXPECT_EQ(drop.what, B_SIMPLE_DATA);
    EXPECT_TRUE(w.inner->wasDropped[0]);
    EXPECT_TRUE(w.inner->remote[0]);
    EXPECT_EQ(w.inner->dropPoint[0], BPoint(130, 140)) << "in screen coordinates";
    entry_ref ref;
    ASSERT_EQ(drop.FindRef("refs", 0, &ref), B_OK);
    EXPECT_EQ(BPath(&ref).Path(), lyrics);
    EXPECT_NE(drop.FindRef("refs", 1, &ref), B_OK) << "a file that vanished gives no reference";

    ASSERT_EQ(w.other->received.size(), 1u);
    EXPECT_TRUE(w.other->wasDropped[0]);
    EXPECT_FALSE(w.other->remote[0]) << "dropped from this application";
    w.window()->Unlock();
}

TEST(DragAndDrop, DroppedTextArrivesAsPlainText)
{
    DropWindow w;
    // (5, 5) is in parent but outside inner, which starts at 20.
    drop_text(w.window(), BPoint(5, 5), "歌詞\nline two");
    ASSERT_EQ(wait_for_idle(), B_OK);
    w.window()->Lock();
    ASSERT_EQ(w.parent->received.size(), 1u);
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(w.parent->received[0].FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
    // The string is built from the reported size, so a terminating NUL counted in that size would
    // make the comparison fail.
    EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "歌詞\nline two");
    EXPECT_FALSE(w.parent->received[0].HasRef("refs"));
    w.window()->Unlock();
}

TEST(DragAndDrop, ADragInsideTheWindowDropsWhereThePointerIsLetGo)
{
    DropWindow w;
    w.window()->Lock();
    // Set under the lock because MouseDown reads it in the window's thread.
    w.inner->dragOnPress = true;
    w.window()->Unlock();
    // The press lands in inner, which starts the drag. Both moves with the button held are over
    // other, whose left edge is at 100, and the release at (150, 50) is (250, 150) on the screen.
    // The last move comes after the release and must carry no drag, so the count stays at 2.
    mouse_down(w.window(), BPoint(30, 30));
    mouse_move(w.window(), BPoint(120, 30), B_PRIMARY_MOUSE_BUTTON);
    mouse_move(w.window(), BPoint(150, 50), B_PRIMARY_MOUSE_BUTTON);
    mouse_up(w.window(), BPoint(150, 50));
    mouse_move(w.window(), BPoint(160, 50));
    ASSERT_EQ(wait_for_idle(), B_OK);

    w.window()->Lock();
    ASSERT_EQ(w.other->received.size(), 1u);
    const BMessage& drop = w.other->received[0];
    const char* what = "";
    EXPECT_EQ(drop.FindString("what", &what), B_OK);
    EXPECT_STREQ(what, "dragged");
    EXPECT_TRUE(w.other->wasDropped[0]);
    EXPECT_FALSE(w.other->remote[0]);
    EXPECT_EQ(w.other->dropPoint[0], BPoint(250, 150));
    EXPECT_EQ(w.other->movesWithDrag, 2) << "moves while dragging show the drag, after it none";
    EXPECT_TRUE(w.inner->received.empty());
    w.window()->Unlock();
}

TEST(DragAndDrop, UriListsGiveLocalFilePathsOnly)
{
    // The accepted forms have an empty host, localhost or no host part at all, end in CRLF, LF or
    // nothing, and may follow a comment line. %FF becomes a raw byte although it is not UTF-8.
    // Other hosts and schemes, relative paths, incomplete or non-hex escapes and %00 give no path.
    struct Case {
        const char* list;
        std::vector<std::string> paths;
    } cases[] = {
        {"file:///tmp/a%20b.lrc\r\n", {"/tmp/a b.lrc"}},
        {"file://localhost/x\nfile:/y\n", {"/x", "/y"}},
        {"# comment\r\nfile:///one\r\nfile:///two", {"/one", "/two"}},
        {"file:///%E6%AD%8C.lrc", {"/歌.lrc"}},
        {"file:///bad%FFname", {"/bad\xff" "name"}},
        {"file://otherhost/x\nhttp://host/y\nsmb://s/z\nfile:relative\n", {}},
        {"file:///broken%2\nfile:///nul%00x\nfile:///odd%zz\n", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit::paths_from_uri_list(c.list), c.paths) << c.list;
    // The length is passed because the string would otherwise end at the NUL: 9 characters, the
    // NUL, "b" and the newline make 12, and the second address adds 9.
    std::string withNul("file:///a\0b\nfile:///c", 21);
    EXPECT_EQ(kit::paths_from_uri_list(withNul), std::vector<std::string>{"/c"})
        << "a NUL inside an address would cut the path short";
}

TEST(DragAndDrop, ADropTheListDoesNotTakeClimbsToTheViewAroundItsScrollView)
{
    auto* window = new BWindow(BRect(100, 100, 299, 199), "Climb", B_TITLED_WINDOW, 0);
    auto* owner = new DropView(BRect(0, 0, 199, 99), "owner");
    auto* list = new BListView(BRect(10, 10, 109, 59), "list");
    owner->AddChild(new BScrollView("scroll", list, B_FOLLOW_NONE, 0, false, true));
    window->AddChild(owner);
    ShownWindow shown(window);
    std::string lyrics = make_file("climb.lrc");
    // (30, 30) is over the list, so the drop is offered there first and has to pass the scroll
    // view before it reaches owner.
    drop_refs(window, BPoint(30, 30), {lyrics});
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    ASSERT_EQ(owner->received.size(), 1u);
    EXPECT_TRUE(owner->wasDropped[0]);
    EXPECT_TRUE(owner->remote[0]);
    EXPECT_EQ(ref_count(owner->received[0]), 1);
    window->Unlock();
}
