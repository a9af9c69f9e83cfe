/*
 * Works buttons, check boxes, radio buttons and string views in shown windows, mostly with clicks
 * and keys from the harness. Input is handled on the window's thread, so a test waits for idle
 * before it reads the messages in an Inbox or the pixels of the window. Focus, values and text are
 * read and changed under the window's lock, which keeps that thread out meanwhile. Drawing is
 * judged by counting pixels of a known colour, or by how often the window presented.
 */
#include <cmath>
#include <gtest/gtest.h>

#include <cctype>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/MessageFilter.h>
#include <interface/Box.h>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/RadioButton.h>
#include <interface/StringView.h>

#include "ControlTestSupport.h"
#include "WindowTestSupport.h"

using namespace kit::harness;
using test::Inbox;
using test::ShownWindow;

namespace {

BWindow* make_window(const char* title)
{
    return new BWindow(BRect(100, 100, 399, 299), title, B_TITLED_WINDOW, 0);
}

// The point is in the parent's coordinates. It can serve as a window position only if the parent
// starts at the window's origin, as the window itself and the radio test's group do. A frame of
// (10, 10, 109, 34) gives (59.5, 22).
BPoint centre(BView* view)
{
    BRect frame = view->Frame();
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

} // namespace

TEST(Controls, ClickOnAButtonDeliversItsMessageWithWhenAndSourceToItsTarget)
{
    Inbox inbox;
    BWindow* window = make_window("Button click");
    auto* button = new BButton(BRect(10, 10, 109, 34), "ok", "OK", new BMessage('_ok'));
    button->SetTarget(inbox.Looper());
    window->AddChild(button);
    ShownWindow shown(window);

    // Taken before the click, so that the message's "when" can be no earlier.
    bigtime_t before = system_time();
    click(window, centre(button));
    ASSERT_EQ(wait_for_idle(), B_OK);

    std::vector<BMessage> got = inbox.Messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, uint32('_ok'));
    int64 when = 0;
    void* source = nullptr;
    EXPECT_EQ(got[0].FindInt64("when", &when), B_OK);
    EXPECT_GE(when, before);
    EXPECT_EQ(got[0].FindPointer("source", &source), B_OK);
    // The field holds a bare address, so the button is compared as a BControl. A cast to another
    // base class could give a different address.
    EXPECT_EQ(source, static_cast<BControl*>(button));

    // A press that ends outside the button sends nothing.
    mouse_down(window, centre(button));
    // The move carries the held button, so the press is still going on when the pointer leaves the
    // frame, and the release falls outside it.
    mouse_move(window, BPoint(200, 150), B_PRIMARY_MOUSE_BUTTON);
    mouse_up(window, BPoint(200, 150));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(inbox.Messages().size(), 1u);
}

TEST(Controls, AnAttachedControlWithoutATargetSendsToItsWindowAndAGoneTargetGetsNothing)
{
    // On the heap so that it can be deleted in mid-test, while the button aimed at its looper
    // lives on.
    auto* inbox = new Inbox;
    BWindow* window = make_window("Targets");
    auto* toWindow = new BButton(BRect(10, 10, 109, 34), "to window", "W", new BMessage('wind'));
    auto* toGone = new BButton(BRect(10, 50, 109, 74), "to gone", "G", new BMessage('gone'));
    toGone->SetTarget(inbox->Looper());
    window->AddChild(toWindow);
    window->AddChild(toGone);
    ShownWindow shown(window);

    window->Lock();
    // No target was set for this button; being attached to the window gave it one.
    EXPECT_EQ(toWindow->Target(), window);
    window->Unlock();
    delete inbox;
    click(window, centre(toGone));
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    // A target that is gone does not fall back to the window: Target gives null and Invoke reports
    // an error.
    EXPECT_EQ(toGone->Target(), nullptr);
    EXPECT_NE(toGone->Invoke(), B_OK);
    window->Unlock();
}

TEST(Controls, EnterPressesTheDefaultButtonAndSpaceOrEnterTheFocusedOne)
{
    Inbox inbox;
    BWindow* window = make_window("Default button");
    auto* cancel = new BButton(BRect(10, 10, 109, 34), "cancel", "Cancel", new BMessage('_cnc'));
    auto* ok = new BButton(BRect(120, 10, 219, 34), "ok", "OK", new BMessage('_ok'));
    auto* box = new BCheckBox(BRect(10, 50, 109, 70), "box", "Flat", new BMessage('ictc'));
    // The casts give the list one element type, which it needs to be deduced.
    for (BControl* control : {static_cast<BControl*>(cancel), static_cast<BControl*>(ok),
             static_cast<BControl*>(box)}) {
        control->SetTarget(inbox.Looper());
        window->AddChild(control);
    }
    window->Lock();
    ok->MakeDefault(true);
    EXPECT_TRUE(ok->IsDefault());
    window->Unlock();
    ShownWindow shown(window);

    // Nothing has the focus yet, so Enter goes to the default button.
    press_key(window, B_ENTER);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    box->MakeFocus(true);
    window->Unlock();
    // A focused check box leaves Enter to the default button and takes only Space, so this pair
    // sends '_ok' and then 'ictc'.
    press_key(window, B_ENTER);
    press_key(window, B_SPACE);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    // The focus moves only after the earlier keys are handled; otherwise they could land on this
    // button. Once focused, it takes Enter and Space alike, ahead of the default button.
    cancel->MakeFocus(true);
    window->Unlock();
    press_key(window, B_ENTER);
    press_key(window, B_SPACE);
    ASSERT_EQ(wait_for_idle(), B_OK);

    std::vector<uint32> expected{'_ok', '_ok', 'ictc', '_cnc', '_cnc'};
    EXPECT_EQ(inbox.Commands(), expected);
    window->Lock();
    EXPECT_EQ(box->Value(), B_CONTROL_ON);

    // A disabled default button takes no Enter.
    ok->SetEnabled(false);
    // With the focus still on Cancel, Enter would press that button and send a sixth message,
    // whatever the default button did.
    cancel->MakeFocus(false);
    window->Unlock();
    press_key(window, B_ENTER);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(inbox.Commands().size(), 5u);
}

TEST(Controls, SpaceTogglesAFocusedCheckBoxAndTheMessageCarriesItsValue)
{
    Inbox inbox;
    BWindow* window = make_window("Check box");
    auto* box = new BCheckBox(BRect(10, 10, 149, 30), "flat", "Flat Tool Bar", new BMessage('ictc'));
    box->SetTarget(inbox.Looper());
    window->AddChild(box);
    ShownWindow shown(window);
    window->Lock();
    box->MakeFocus(true);
    window->Unlock();

    // Space, click and Space toggle the box three times from off, so the messages carry 1, 0 and
    // 1.
    press_key(window, B_SPACE);
    click(window, centre(box));
    press_key(window, B_SPACE);
    ASSERT_EQ(wait_for_idle(), B_OK);

    std::vector<int32> values;
    for (const BMessage& message : inbox.Messages()) {
        // Neither on nor off, so a message without the field cannot match.
        int32 value = -1;
        message.FindInt32("be:value", &value);
        values.push_back(value);
    }
    EXPECT_EQ(values, (std::vector<int32>{1, 0, 1}));
}

TEST(Controls, RadioButtonsOfOneParentExcludeEachOtherButNotThoseOfAnother)
{
    BWindow* window = make_window("Radio");
    auto* group = new BView(BRect(0, 0, 149, 99), "group", B_FOLLOW_NONE, 0);
    auto* other = new BView(BRect(150, 0, 299, 99), "other", B_FOLLOW_NONE, 0);
    BRadioButton* radios[3];
    for (int32 i = 0; i < 3; i++) {
        // Rows are 25 apart and 20 high, so no two buttons overlap and each click hits one. Adding
        // i changes the last character of the code: 'rad0', 'rad1', 'rad2'.
        radios[i] = new BRadioButton(BRect(10, 10 + i * 25, 139, 30 + i * 25), "r", "Choice",
            new BMessage('rad0' + i));
        group->AddChild(radios[i]);
    }
    auto* apart = new BRadioButton(BRect(10, 10, 139, 30), "apart", "Apart", new BMessage('apt'));
    other->AddChild(apart);
    window->AddChild(group);
    window->AddChild(other);
    window->Lock();
    // Set before the first button of the group, so that turning that one on would show if it
    // reached across to another parent.
    apart->SetValue(B_CONTROL_ON);
    radios[0]->SetValue(B_CONTROL_ON);
    window->Unlock();
    ShownWindow shown(window);

    // The first click has to turn off the button set by the program, the second the one just
    // clicked. In the end only the middle one is on, and the one apart is untouched.
    click(window, centre(radios[2]));
    click(window, centre(radios[1]));
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    EXPECT_EQ(radios[0]->Value(), B_CONTROL_OFF);
    EXPECT_EQ(radios[1]->Value(), B_CONTROL_ON);
    EXPECT_EQ(radios[2]->Value(), B_CONTROL_OFF);
    EXPECT_EQ(apart->Value(), B_CONTROL_ON);
    window->Unlock();
}

namespace {

// Counts pixels in the frame that match the keyboard navigation colour exactly, alpha aside. The
// check for 0 relies on a control without the focus drawing nothing in that colour.
int32 focus_mark_pixels(BWindow* window, BRect frame)
{
    rgb_color mark = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
    int32 marked = 0;
    for (float y = frame.top; y <= frame.bottom; y++)
        for (float x = frame.left; x <= frame.right; x++) {
            rgb_color c = pixel_at(window, BPoint(x, y));
            marked += c.red == mark.red && c.green == mark.green && c.blue == mark.blue ? 1 : 0;
        }
    return marked;
}

} // namespace

// The focus mark goes with the focus: Tab takes it off the control it leaves
// at once, not at the window's next full redraw.
TEST(Controls, TabMovesTheFocusMarkFromOneControlToTheNext)
{
    BWindow* window = make_window("Focus mark");
    auto* first = new BButton(BRect(10, 10, 109, 34), "first", "First", new BMessage('frst'));
    auto* second = new BCheckBox(BRect(10, 50, 149, 70), "second", "Second", new BMessage('scnd'));
    window->AddChild(first);
    window->AddChild(second);
    window->Lock();
    first->MakeFocus(true);
    window->Unlock();
    ShownWindow shown(window);
    ASSERT_EQ(wait_for_idle(), B_OK);
    // Shows that the mark was there to begin with; without this the later count of 0 would prove
    // nothing.
    ASSERT_GT(focus_mark_pixels(window, first->Frame()), 0);

    press_key(window, B_TAB);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    EXPECT_TRUE(second->IsFocus());
    window->Unlock();
    // Both frames are checked: the mark must leave the old control as well as appear on the new
    // one.
    EXPECT_EQ(focus_mark_pixels(window, first->Frame()), 0);
    EXPECT_GT(focus_mark_pixels(window, second->Frame()), 0);
}

TEST(Controls, DisabledControlsIgnoreClicksAndKeys)
{
    Inbox inbox;
    BWindow* window = make_window("Disabled");
    auto* box = new BCheckBox(BRect(10, 10, 149, 30), "box", "Box", new BMessage('ictc'));
    box->SetTarget(inbox.Looper());
    window->AddChild(box);
    window->Lock();
    // The focus comes first so that disabling the box has one to take away, which the last check
    // looks for.
    box->MakeFocus(true);
    box->SetEnabled(false);
    window->Unlock();
    ShownWindow shown(window);

    click(window, centre(box));
    press_key(window, B_SPACE);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_TRUE(inbox.Messages().empty());
    window->Lock();
    EXPECT_EQ(box->Value(), B_CONTROL_OFF);
    EXPECT_FALSE(box->IsFocus());
    window->Unlock();
}

TEST(Controls, AStringViewRedrawsOnlyWhenItsTextChanges)
{
    BWindow* window = make_window("String view");
    auto* status = new BStringView(BRect(0, 180, 299, 199), "StatusBar", "");
    window->AddChild(status);
    ShownWindow shown(window);
    rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);

    // Counts pixels that differ from the panel colour in the first 100 columns of the view's rows,
    // 180 to 199. With no text the count is 0.
    auto inked = [&] {
        int32 count = 0;
        for (float x = 0; x < 100; x++) {
            for (float y = 180; y < 200; y++)
                count += pixel_at(window, BPoint(x, y)) != panel;
        }
        return count;
    };
    EXPECT_EQ(inked(), 0);
    window->Lock();
    status->SetText("[00:12] 歌");
    window->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_GT(inked(), 20);

    // Read once the first text has been drawn and things are idle, so any later increase comes
    // from setting the same text again.
    int64 presents = present_count(window);
    window->Lock();
    status->SetText("[00:12] 歌");
    window->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(present_count(window), presents);
}

TEST(Controls, PreferredSizesFollowTheLabels)
{
    BButton button(BRect(0, 0, 10, 10), "b", "A rather long label for a button", nullptr);
    BCheckBox box(BRect(0, 0, 10, 10), "c", "Flat", nullptr);
    BStringView text(BRect(0, 0, 10, 10), "s", "tip");
    float width = 0, height = 0;
    button.GetPreferredSize(&width, &height);
    // The button and the string views here are in no window; sizes follow from the font alone. A
    // button needs at least 20 more than its label's width.
    EXPECT_GE(width, button.StringWidth(button.Label()) + 20);
    EXPECT_GE(height, 20);
    box.GetPreferredSize(&width, &height);
    // The label's width is rounded up to a whole pixel, and 21 is added beside it for the box.
    EXPECT_FLOAT_EQ(width, std::ceil(box.StringWidth("Flat")) + 21);
    text.ResizeToPreferred();
    EXPECT_FLOAT_EQ(text.Bounds().Width(), std::ceil(text.StringWidth("tip")));
}

TEST(Controls, AKeyAFilterSendsToTheWindowIsNotAlsoAnEditingCommand)
{
    // A dialog that presses the button whose label starts with the letter
    // typed with Ctrl, as dialogs do, through a filter that hands such keys to
    // the window.
    struct Dialog : BWindow {
        Dialog() : BWindow(BRect(100, 100, 399, 299), "Dialog", B_TITLED_WINDOW, 0) {}
        void MessageReceived(BMessage* message) override
        {
            int32 raw = 0;
            if (message->what == B_KEY_DOWN && message->FindInt32("raw_char", &raw) == B_OK) {
                // Finds the button by its label: 'c' becomes 'C' and matches "Cancel". The cast
                // skips children that are not buttons, such as the recording field.
                for (int32 i = 0; i < CountChildren(); i++) {
                    auto* button = dynamic_cast<BButton*>(ChildAt(i));
                    if (button != nullptr && button->Label()[0] == std::toupper(raw))
                        button->Invoke();
                }
                // A key with a raw_char ends here whether or not a button matched, so BWindow
                // never sees it.
                return;
            }
            BWindow::MessageReceived(message);
        }
    };
    struct ToWindow : BMessageFilter {
        ToWindow() : BMessageFilter(B_KEY_DOWN) {}
        filter_result Filter(BMessage* message, BHandler** target) override
        {
            int32 held = 0;
            message->FindInt32("modifiers", &held);
            // A key held with Ctrl is redirected to the looper the filter belongs to, here the
            // dialog. Other keys keep their target, and in both cases the message is still
            // dispatched.
            if (held & B_CONTROL_KEY)
                *target = Looper();
            return B_DISPATCH_MESSAGE;
        }
    };
    Inbox inbox;
    auto* dialog = new Dialog;
    auto* cancel = new BButton(BRect(10, 10, 109, 34), "cancel", "Cancel", new BMessage('_cnc'));
    cancel->SetTarget(inbox.Looper());
    auto* field = new test::RecordingView(BRect(10, 50, 200, 70), "field");
    dialog->AddChild(cancel);
    dialog->AddChild(field);
    dialog->Lock();
    field->MakeFocus(true);
    dialog->Unlock();
    ShownWindow shown(dialog);

    // Without the filter the key acts as an editing command: the focused field gets B_COPY and no
    // button is pressed.
    press_key(dialog, 'c', B_COMMAND_KEY | B_CONTROL_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);
    dialog->Lock();
    // The same key is pressed again after this. It now goes to the dialog, which presses Cancel,
    // and the field must not get a second B_COPY.
    dialog->AddCommonFilter(new ToWindow);
    dialog->Unlock();
    press_key(dialog, 'c', B_COMMAND_KEY | B_CONTROL_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);

    // One message in all, from the second press; the first never reached the dialog's own key
    // handling.
    EXPECT_EQ(inbox.Commands(), (std::vector<uint32>{'_cnc'}));
    dialog->Lock();
    EXPECT_EQ(field->received, (std::vector<uint32>{B_COPY})) << "only the key before the filter";
    dialog->Unlock();
}
