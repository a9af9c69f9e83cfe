/*
 * A settings panel is archived into a message and rebuilt from it, and the copy must match the
 * original in state and in every pixel. The same archive is then damaged in one way at a time, and
 * each time the whole tree must be refused, even if the damage sits in a nested child. A last test
 * follows a message from an inner view up through its parents. Views are owned by the test until
 * they are added to a window or a parent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <app/Message.h>
#include <interface/Bitmap.h>
#include <interface/Box.h>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/MenuBar.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/PopUpMenu.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>

#include "WindowTestSupport.h"

using namespace kit::harness;
using test::ShownWindow;

namespace {

// A configuration view as the common preferences build one.
BView* make_settings_view()
{
    // The order of AddChild calls matters: children are archived in this order, and the tests find
    // the check box at index 0, the text control at 1 and the menu field at 2.
    auto* box = new BBox(BRect(0, 0, 299, 149), "settings");
    box->SetLabel("設定");
    auto* flat = new BCheckBox(BRect(10, 20, 200, 40), "FlatToolBar", "Flat Tool Bar",
        new BMessage('ictc'));
    flat->SetValue(B_CONTROL_ON);
    box->AddChild(flat);
    box->AddChild(new BTextControl(BRect(10, 45, 280, 65), "UserName", "Name", "歌う人",
        new BMessage('ictc')));
    auto* menu = new BPopUpMenu("Select ...");
    menu->AddItem(new BMenuItem("a) ", new BMessage('ictc')));
    menu->AddItem(new BMenuItem("(None)", new BMessage('ictc')));
    // Marking the second item gives the rebuilt field something to restore: marked index 1, with
    // "(None)" showing in its menu bar.
    menu->ItemAt(1)->SetMarked(true);
    box->AddChild(new BMenuField(BRect(10, 70, 280, 95), "AccKeyFormat", "Format: ", menu));
    box->AddChild(new BButton(BRect(10, 110, 100, 134), "ButtonOK", "OK", new BMessage('_ok')));
    box->AddChild(new BStringView(BRect(110, 110, 280, 125), "note", "ノート"));
    return box;
}

// Returns null both when nothing could be built and when the object is not a view. In the second
// case the object is deleted here, as nobody else would own it; deleting null does nothing.
std::unique_ptr<BView> rebuilt(BMessage& archive)
{
    BArchivable* object = instantiate_object(&archive);
    auto* view = dynamic_cast<BView*>(object);
    if (view == nullptr)
        delete object;
    return std::unique_ptr<BView>(view);
}

} // namespace

TEST(ViewArchive, ATreeRebuiltFromItsArchiveDrawsTheSamePixels)
{
    BMessage archive;
    auto* original = new BWindow(BRect(50, 50, 349, 199), "Original", B_TITLED_WINDOW, 0);
    BView* view = make_settings_view();
    original->AddChild(view);
    // The second argument asks for a deep archive; without it the children would be left out.
    ASSERT_EQ(view->Archive(&archive, true), B_OK);

    // The fields that other applications read.
    BMessage check, name, entry;
    ASSERT_EQ(archive.FindMessage("_views", 0, &check), B_OK);
    int32 value = 0;
    EXPECT_EQ(check.FindInt32("_val", &value), B_OK);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(archive.FindMessage("_views", 1, &name), B_OK);
    // The text control is archived with its inner text view as its own child, and the text is
    // stored there.
    ASSERT_EQ(name.FindMessage("_views", 0, &entry), B_OK);
    const char* text = nullptr;
    // The pointer refers to data inside the entry message, so that message has to outlive its use.
    EXPECT_EQ(entry.FindString("_text", &text), B_OK);
    EXPECT_STREQ(text, "歌う人");

    std::unique_ptr<BView> copy = rebuilt(archive);
    ASSERT_NE(copy, nullptr);
    // Both windows are 300 by 150 px, as the bitmaps must be of equal size, and they stand side by
    // side without overlapping.
    auto* again = new BWindow(BRect(400, 50, 699, 199), "Rebuilt", B_TITLED_WINDOW, 0);
    // The window takes over the view, so the smart pointer has to let go of it to avoid a second
    // delete.
    again->AddChild(copy.release());
    ShownWindow shownOriginal(original);
    ShownWindow shownAgain(again);
    ASSERT_EQ(wait_for_idle(), B_OK);

    again->Lock();
    auto* field = dynamic_cast<BMenuField*>(again->FindView("AccKeyFormat"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Menu()->FindMarkedIndex(), 1);
    EXPECT_STREQ(field->MenuBar()->ItemAt(0)->Label(), "(None)");
    auto* user = dynamic_cast<BTextControl*>(again->FindView("UserName"));
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user->Text(), "歌う人");
    again->Unlock();

    std::unique_ptr<BBitmap> before = window_bitmap(original);
    std::unique_ptr<BBitmap> after = window_bitmap(again);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // Equal lengths are required first, because the comparison below reads the same number of
    // bytes from both.
    ASSERT_EQ(before->BitsLength(), after->BitsLength());
    EXPECT_EQ(std::memcmp(before->Bits(), after->Bits(), size_t(before->BitsLength())), 0);
}

TEST(ViewArchive, DamagedArchivesRebuildNothing)
{
    BMessage good;
    {
        // The view is gone after this block, so the archive has to stand on its own.
        std::unique_ptr<BView> view(make_settings_view());
        ASSERT_EQ(view->Archive(&good, true), B_OK);
    }
    // The undamaged archive must work, or the failures below would prove nothing.
    ASSERT_NE(rebuilt(good), nullptr);

    // Each case changes one thing. The far-off frame has its right edge at 1e9, and the
    // upside-down one has bottom 0 above top 10.
    struct Case {
        const char* what;
        std::function<void(BMessage&)> damage;
    } cases[] = {
        {"no frame", [](BMessage& m) { m.RemoveName("_frame"); }},
        {"frame of the wrong type", [](BMessage& m) {
             // A name in a message holds values of one type, so the old field must go before an
             // integer can take its name.
             m.RemoveName("_frame");
             m.AddInt32("_frame", 7);
         }},
        {"frame far off", [](BMessage& m) { m.ReplaceRect("_frame", BRect(0, 0, 1e9, 10)); }},
        {"upside-down frame", [](BMessage& m) { m.ReplaceRect("_frame", BRect(0, 10, 10, 0)); }},
        {"name not a string", [](BMessage& m) {
             m.RemoveName("_name");
             m.AddInt32("_name", 3);
         }},
        {"a child of no known class", [](BMessage& m) {
             // FindMessage fills a copy, so a changed child must be written back with
             // ReplaceMessage to have an effect.
             BMessage child;
             m.FindMessage("_views", 0, &child);
             child.ReplaceString("class", 0, "TEvilView");
             m.ReplaceMessage("_views", 0, &child);
         }},
        {"a child that is no view", [](BMessage& m) {
             // BHandler can be archived but is not a view. It is appended after the valid
             // children, so they do not save the tree.
             BMessage handler;
             handler.AddString("class", "BHandler");
             handler.AddString("_name", "not a view");
             m.AddMessage("_views", &handler);
         }},
        {"a text control without its field", [](BMessage& m) {
             BMessage name;
             m.FindMessage("_views", 1, &name);
             name.RemoveName("_views");
             m.ReplaceMessage("_views", 1, &name);
         }},
        {"a menu field whose bar lost its menu", [](BMessage& m) {
             // The items sit two levels down, in the menu bar inside the menu field, so the copies
             // are written back from the inside out.
             BMessage field, bar;
             m.FindMessage("_views", 2, &field);
             field.FindMessage("_views", 0, &bar);
             bar.RemoveName("_items");
             field.ReplaceMessage("_views", 0, &bar);
             m.ReplaceMessage("_views", 2, &field);
         }},
    };
    for (const Case& c : cases) {
        // Damage is done to a copy, so the cases do not add up.
        BMessage damaged(good);
        c.damage(damaged);
        EXPECT_EQ(rebuilt(damaged), nullptr) << c.what;
    }
}

TEST(ViewArchive, WhatAChildDoesNotTakeClimbsToItsParentAndThenTheWindow)
{
    // The outermost view keeps 'DATA' and leaves other messages to the base class, which goes on
    // handling them as usual.
    struct Taker : BView {
        std::vector<uint32> taken;
        Taker() : BView(BRect(0, 0, 99, 99), "taker", B_FOLLOW_NONE, 0) {}
        void MessageReceived(BMessage* message) override
        {
            if (message->what == 'DATA')
                taken.push_back(message->what);
            else
                BView::MessageReceived(message);
        }
    };
    auto* window = new BWindow(BRect(50, 50, 249, 249), "Chain", B_TITLED_WINDOW, 0);
    auto* taker = new Taker;
    auto* middle = new BView(BRect(0, 0, 99, 99), "middle", B_FOLLOW_NONE, 0);
    auto* inner = new BView(BRect(0, 0, 99, 99), "inner", B_FOLLOW_NONE, 0);
    middle->AddChild(inner);
    taker->AddChild(middle);
    window->AddChild(taker);
    ShownWindow shown(window);
    // The message is addressed to the innermost view. Neither it nor the middle one handles
    // 'DATA', so it climbs two levels and must arrive exactly once.
    window->PostMessage('DATA', inner);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    EXPECT_EQ(taker->taken.size(), 1u);
    EXPECT_EQ(inner->NextHandler(), middle);
    // The window's first child is the taker itself, so this compares its next handler with its own
    // parent.
    EXPECT_EQ(taker->NextHandler(), window->ChildAt(0)->Parent());
    window->Unlock();
}
