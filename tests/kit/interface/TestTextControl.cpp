/*
 * The tests type, click and paste into a text control in a shown window, then check its text and
 * the messages it sent. One command stands for a change of text and another for Enter, and both
 * reach the same inbox, whose list keeps growing through a test. Expected lists therefore cover
 * everything since the test began, in order.
 */
#include <gtest/gtest.h>

#include <app/Clipboard.h>
#include <app/Message.h>
#include <support/TypeConstants.h>
#include <interface/Button.h>
#include <interface/TextControl.h>
#include <interface/TextView.h>

#include "ControlTestSupport.h"
#include "WindowTestSupport.h"

using namespace kit::harness;
using test::Inbox;
using test::ShownWindow;

namespace {

struct Dialog {
    // The inbox comes first because the field's target is taken from it. Each test declares its
    // ShownWindow after the dialog, so that one is destroyed while the inbox still exists.
    Inbox inbox;
    BWindow* window = new BWindow(BRect(100, 100, 349, 174), "Input", B_TITLED_WINDOW, 0);
    BTextControl* field = new BTextControl(BRect(10, 10, 240, 29), "TxtCtrlData", "Name",
        "old", new BMessage('invk'));

    Dialog()
    {
        field->SetModificationMessage(new BMessage('ictc'));
        // Without a target of its own the control would send to its window, and the inbox would
        // stay empty.
        field->SetTarget(inbox.Looper());
        window->AddChild(field);
    }

    // Call this without holding the lock, since it waits for the window first. The text is copied
    // under the lock because the pointer belongs to the control.
    std::string Text()
    {
        EXPECT_EQ(wait_for_idle(), B_OK);
        window->Lock();
        std::string text = field->Text();
        window->Unlock();
        return text;
    }
};

} // namespace

TEST(TextControl, FocusSelectsAllSoTypingReplacesAndEveryChangeSendsTheModificationMessage)
{
    Dialog dialog;
    ShownWindow shown(dialog.window);
    dialog.window->Lock();
    EXPECT_EQ(dialog.field->ChildAt(0), static_cast<BView*>(dialog.field->TextView()));
    // The control passes the focus on to its inner text view, and "old" becomes selected, so the
    // first typed character replaces it.
    dialog.field->MakeFocus(true);
    EXPECT_TRUE(dialog.field->TextView()->IsFocus());
    dialog.window->Unlock();

    type_text(dialog.window, "歌a");
    EXPECT_EQ(dialog.Text(), "歌a");
    // The caret moves between the two characters, and Backspace then removes all three bytes of
    // "歌" as one character.
    press_key(dialog.window, B_LEFT_ARROW);
    press_key(dialog.window, B_BACKSPACE);
    EXPECT_EQ(dialog.Text(), "a");
    press_key(dialog.window, B_END);
    press_key(dialog.window, "b");
    // Shift with Home selects "ab" back to the start, so Delete empties the field in a single
    // edit.
    press_key(dialog.window, B_HOME, B_SHIFT_KEY);
    press_key(dialog.window, B_DELETE);
    EXPECT_EQ(dialog.Text(), "");
    // Command keys type nothing.
    press_key(dialog.window, "q", B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_EQ(dialog.Text(), "");

    // One message for each edit: "歌" replacing the selection, "a", Backspace,
    // "b", Delete of a selection.
    EXPECT_EQ(dialog.inbox.Commands(), std::vector<uint32>(5, 'ictc'));

    // A replacement tells the new text only, and once: setting the text,
    // pasting over a selection, and undoing that paste.
    dialog.window->Lock();
    dialog.field->SetText("old text");
    dialog.field->TextView()->SelectAll();
    be_clipboard->Lock();
    be_clipboard->Clear();
    // The length of 3 counts the bytes without the closing null.
    be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, "new", 3);
    be_clipboard->Commit();
    be_clipboard->Unlock();
    dialog.window->Unlock();
    press_key(dialog.window, 'v', B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_EQ(dialog.Text(), "new");
    press_key(dialog.window, 'z', B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_EQ(dialog.Text(), "old text");
    // Five earlier messages plus one each for SetText, paste and undo make 8. A replacement
    // reported as a removal and an insertion would give more.
    EXPECT_EQ(dialog.inbox.Commands(), std::vector<uint32>(8, 'ictc'));
}

TEST(TextControl, EnterInvokesTheControlUnlessTheWindowHasADefaultButton)
{
    Dialog dialog;
    // The button is not in the window yet, so the first Enter finds no default button and invokes
    // the field.
    auto* ok = new BButton(BRect(160, 40, 240, 64), "ButtonDefault", "OK", new BMessage('_ok'));
    ok->SetTarget(dialog.inbox.Looper());
    ShownWindow shown(dialog.window);
    dialog.window->Lock();
    dialog.field->MakeFocus(true);
    dialog.window->Unlock();

    press_key(dialog.window, B_ENTER);
    // The first Enter must be handled before the button is added, or it could reach the button
    // instead.
    ASSERT_EQ(wait_for_idle(), B_OK);
    dialog.window->Lock();
    dialog.window->AddChild(ok);
    ok->MakeDefault(true);
    dialog.window->Unlock();
    press_key(dialog.window, B_ENTER);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(dialog.inbox.Commands(), (std::vector<uint32>{'invk', '_ok'}));
}

TEST(TextControl, ALabelledControlPutsItsFieldRightOfTheDivider)
{
    Dialog dialog;
    ShownWindow shown(dialog.window);
    dialog.window->Lock();
    dialog.field->SetDivider(34);
    // Frames are relative to the control, which runs from 10 to 240. The right edge thus stays at
    // 230 and the divider moves the left edge only.
    EXPECT_FLOAT_EQ(dialog.field->TextView()->Frame().left, 34);
    EXPECT_FLOAT_EQ(dialog.field->TextView()->Frame().right, 230);
    dialog.window->Unlock();

    // The click lands right of the short text, so the caret goes to its end.
    click(dialog.window, BPoint(200, 20));
    type_text(dialog.window, "x");
    EXPECT_EQ(dialog.Text(), "oldx") << "a click puts the caret, it selects nothing";

    // A pasted line break becomes a space: the field holds one line.
    dialog.window->Lock();
    dialog.field->TextView()->Insert("\n歌");
    dialog.window->Unlock();
    EXPECT_EQ(dialog.Text(), "oldx 歌");
}
