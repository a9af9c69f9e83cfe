/*
 * Helpers with which tests drive a file panel and look at the outcome. A test builds a folder
 * tree, opens a panel on it, wraps the shown panel in a PanelView to read rows and find click
 * points, and collects the panel's messages from a MessageSink. Reading rows or messages first
 * waits for the harness to go idle and only then takes a lock.
 */
#include "PanelTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <harness/Harness.h>
#include <interface/ListView.h>
#include <interface/StringItem.h>
#include <interface/Window.h>
#include <storage/Path.h>

#include "common/TempHome.h"

namespace test {

// Runs on the looper's own thread, hence the mutex shared with Take(). It stores a copy because
// the looper deletes the message after dispatch.
void MessageSink::MessageReceived(BMessage* message)
{
    std::lock_guard<std::mutex> lock(fLock);
    fMessages.push_back(*message);
}

std::vector<BMessage> MessageSink::Take()
{
    // The wait comes before the lock: with fLock held, MessageReceived() would block and the
    // looper could not finish its work.
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    std::lock_guard<std::mutex> lock(fLock);
    std::vector<BMessage> taken;
    taken.swap(fMessages);
    return taken;
}

std::string make_panel_tree(int number)
{
    std::string root = temp_root() + "/panel-" + std::to_string(number);
    mkdir(root.c_str(), 0755);
    mkdir((root + "/Songs").c_str(), 0755);
    mkdir((root + "/.dots").c_str(), 0755);
    for (const char* file : {"Songs/a.lrc", "Songs/B.lrc", "notes.txt", ".hidden"})
        std::ofstream(root + "/" + file) << "x";
    return root;
}

std::vector<std::string> ref_paths(const BMessage& message, const char* field)
{
    std::vector<std::string> paths;
    entry_ref ref;
    for (int32 i = 0; message.FindRef(field, i, &ref) == B_OK; i++)
        paths.push_back(BPath(&ref).Path());
    return paths;
}

PanelView::PanelView(BFilePanel& panel) : window(panel.Window())
{
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    window->Lock();
    list = dynamic_cast<BListView*>(window->FindView("FileList"));
    window->Unlock();
}

std::vector<std::string> PanelView::Rows()
{
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    std::vector<std::string> rows;
    window->Lock();
    for (int32 i = 0; i < list->CountItems(); i++)
        rows.push_back(static_cast<BStringItem*>(list->ItemAt(i))->Text());
    window->Unlock();
    return rows;
}

BPoint PanelView::RowPoint(int32 index)
{
    window->Lock();
    // Goes through screen coordinates to a point relative to the window's corner. A row at screen
    // (130, 240) in a window at (100, 200) gives (50, 42), a little inside the row.
    BPoint point = list->ConvertToScreen(list->ItemFrame(index).LeftTop() + BPoint(20, 2))
        - window->Frame().LeftTop();
    window->Unlock();
    return point;
}

} // namespace test
