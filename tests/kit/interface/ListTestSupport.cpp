/*
 * Gives list view tests a shown window whose rows count their drawing and whose messages end up in
 * a log. The constructor wires the list to the log and waits for idle; from then on the window's
 * thread fills the log and the draw count. Sent and Selection wait for idle again and take the
 * window's lock before they read.
 */
#include "ListTestSupport.h"

#include <gtest/gtest.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <harness/Harness.h>

namespace test {

void RowItem::DrawItem(BView* owner, BRect frame, bool complete)
{
    if (fDraws != nullptr)
        ++*fDraws;
    lastFrame = frame;
    lastComplete = complete;
    owner->SetHighColor(IsSelected() ? make_color(200, 0, 0) : make_color(0, 0, 200));
    owner->FillRect(frame);
}

void RowItem::Update(BView* owner, const BFont* font)
{
    // The base class derives the height from the font, so the fixed height has to be put back
    // after it.
    BListItem::Update(owner, font);
    SetHeight(fFixed);
}

void MessageLog::MessageReceived(BMessage* message)
{
    Entry entry{message->what, {}};
    int32 index = 0;
    // The first index past the last value fails and ends the loop; a message without the field
    // gives an empty list.
    for (int32 i = 0; message->FindInt32("index", i, &index) == B_OK; i++)
        entry.indices.push_back(index);
    entries.push_back(entry);
}

ListFixture::ListFixture(int32 count, float rowHeight, list_view_type type, BRect listFrame)
{
    window = new BWindow(BRect(100, 100, 299, 199), "List", B_TITLED_WINDOW, 0);
    list = new BListView(listFrame, "list", type);
    for (int32 i = 0; i < count; i++)
        list->AddItem(new RowItem(rowHeight, &draws));
    list->SetSelectionMessage(new BMessage(kSelected));
    list->SetInvocationMessage(new BMessage(kInvoked));
    window->AddChild(list);
    log = new MessageLog;
    // The log joins the window before it becomes the target, because a handler is reached through
    // its looper.
    window->AddHandler(log);
    list->SetTarget(log);
    window->Show();
    window->Lock();
    list->MakeFocus();
    window->Unlock();
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
}

ListFixture::~ListFixture()
{
    if (window->Lock()) {
        // A looper does not delete the handlers added to it, so the log is removed and deleted
        // before Quit ends the window.
        window->RemoveHandler(log);
        delete log;
        window->Quit();
    }
}

std::vector<MessageLog::Entry> ListFixture::Sent()
{
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    window->Lock();
    auto copy = log->entries;
    // Emptying the log makes each call return just what arrived since the one before.
    log->entries.clear();
    window->Unlock();
    return copy;
}

int32 ListFixture::Selection(int32 n)
{
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    window->Lock();
    int32 selected = list->CurrentSelection(n);
    window->Unlock();
    return selected;
}

} // namespace test
