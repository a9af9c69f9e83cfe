/*
 * Drives two kinds of dialog as a user would, with typed text, keys and the close box, and checks
 * what they send, whether they hide and where the focus goes. The windows and the receiver run on
 * threads of their own, so a test sends its input, waits for idle, and only then looks at the
 * outcome. State shared with those threads is read under the window's lock or the receiver's
 * mutex.
 */
#include <app/Looper.h>
#include <app/Message.h>
#include <gtest/gtest.h>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/InterfaceDefs.h>
#include <interface/MenuField.h>
#include <interface/PopUpMenu.h>
#include <interface/RadioButton.h>
#include <harness/Harness.h>
#include <mutex>
#include <string>
#include <support/OS.h>
#include <vector>

#include "common/Eventually.h"
#include "framework/ui/SimpleInputWin.h"
#include "framework/ui/TVLDlgView.h"

using namespace kit::harness;

namespace {

// The handler a dialog sends its results to, on a looper of its own.
class Receiver : public BLooper {
public:
    // The loop starts in the constructor, so the object must be ended with Quit under its lock,
    // not with delete.
    Receiver() : BLooper("receiver") { Run(); }

    // Runs on the receiver's thread while Got is called from the test's, hence the mutex. Messages
    // are kept whatever their code, so an unexpected one upsets the comparison.
    void MessageReceived(BMessage* message) override
    {
        std::string data = "(none)";
        message->FindString(kSimpleInputData, &data);
        std::lock_guard lock(fLock);
        fGot.push_back({message->what, data});
    }

    std::vector<std::pair<uint32, std::string>> Got()
    {
        std::lock_guard lock(fLock);
        return fGot;
    }

private:
    std::mutex fLock;
    std::vector<std::pair<uint32, std::string>> fGot;
};

// The destructor quits the window before the receiver, so the target still exists for as long as
// the window can send to it.
struct Dialog {
    Dialog() : receiver(new Receiver), window(new TSimpleInputWin(BRect(100, 100, 349, 174), "Shift"))
    {
        window->SetTarget(receiver);
        window->SetDataLabel("Amount [ms]:");
        window->SetButtonLabel(kSimpleInputCancelButton, "Cancel");
        window->SetButtonLabel(kSimpleInputDefaultButton, "Go");
        Appear();
    }
    ~Dialog()
    {
        // Quit has to be called with the looper locked, and it destroys the object; neither
        // pointer may be used afterwards.
        if (window->Lock())
            window->Quit();
        if (receiver->Lock())
            receiver->Quit();
    }
    void Appear()
    {
        window->Appear();
        EXPECT_EQ(wait_for_idle(), B_OK);
    }
    bool Hidden()
    {
        window->Lock();
        bool hidden = window->IsHidden();
        window->Unlock();
        return hidden;
    }
    // Waits for at least count messages but hands back all that came since the dialog was built. A
    // surplus message is not cut off, and a wait that runs out gives a short list that fails the
    // caller's comparison.
    std::vector<std::pair<uint32, std::string>> Results(size_t count)
    {
        EXPECT_EQ(wait_for_idle(), B_OK);
        test::eventually([&] { return receiver->Got().size() >= count; });
        return receiver->Got();
    }

    Receiver* receiver;
    TSimpleInputWin* window;
};

using Results = std::vector<std::pair<uint32, std::string>>;

TEST(SimpleInputWin, EnterSendsTheTypedTextAndHides)
{
    Dialog dialog;
    // The frame passed in spans 349 - 100 = 249 by 174 - 100 = 74, one less each way than the size
    // expected here.
    EXPECT_EQ(dialog.window->Bounds(), BRect(0, 0, 250, 75));
    type_text(dialog.window, "1500");
    press_key(dialog.window, B_ENTER);
    EXPECT_EQ(dialog.Results(1), (Results{{kSimpleInputResult, "1500"}}));
    EXPECT_TRUE(dialog.Hidden());

    // Shown again, the text is selected: typing replaces it.
    dialog.Appear();
    type_text(dialog.window, "-700");
    // The default button is labelled "Go", so Control-G does the work of Enter. Two entries are
    // expected because the receiver still holds the first.
    press_key(dialog.window, 'g', B_CONTROL_KEY);
    EXPECT_EQ(dialog.Results(2), (Results{{kSimpleInputResult, "1500"},
        {kSimpleInputResult, "-700"}}));
}

// Accepts 42 once, then cancels in three ways: Escape, Control-C for the label "Cancel", and the
// close box. After each, the typed text must have given way to 42.
TEST(SimpleInputWin, EscapeAndTheCloseBoxCancelAndPutTheAcceptedTextBack)
{
    Dialog dialog;
    type_text(dialog.window, "42");
    press_key(dialog.window, B_ENTER);
    ASSERT_EQ(dialog.Results(1).size(), 1u);

    dialog.Appear();
    type_text(dialog.window, "999");
    press_key(dialog.window, B_ESCAPE);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_TRUE(dialog.Hidden());
    EXPECT_EQ(dialog.window->Data(), "42");

    dialog.Appear();
    type_text(dialog.window, "7");
    press_key(dialog.window, 'c', B_CONTROL_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_TRUE(dialog.Hidden());
    EXPECT_EQ(dialog.window->Data(), "42");

    dialog.Appear();
    type_text(dialog.window, "8");
    close_window(dialog.window);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_TRUE(dialog.Hidden());
    EXPECT_EQ(dialog.window->Data(), "42");
    // The same window object is shown again, so the close box may only hide it, not end it.
    dialog.Appear();
    EXPECT_FALSE(dialog.Hidden());
    // The accepted 42 already satisfies the count, so it is the wait for idle inside Results that
    // gives a stray message time to arrive.
    EXPECT_EQ(dialog.Results(1).size(), 1u) << "cancelling sends nothing";
}

int32 priority_of(BWindow* window)
{
    thread_info info;
    EXPECT_EQ(get_thread_info(window->Thread(), &info), B_OK);
    return info.priority;
}

TEST(SimpleInputWin, ItsThreadRunsAtDisplayPriorityWhileShownAndLowWhileHidden)
{
    Dialog dialog;
    EXPECT_EQ(priority_of(dialog.window), B_DISPLAY_PRIORITY) << "from the first showing";
    press_key(dialog.window, B_ESCAPE);
    ASSERT_EQ(wait_for_idle(), B_OK);
    ASSERT_TRUE(dialog.Hidden());
    EXPECT_EQ(priority_of(dialog.window), B_LOW_PRIORITY);
    dialog.Appear();
    EXPECT_EQ(priority_of(dialog.window), B_DISPLAY_PRIORITY);
}

TEST(SimpleInputWin, ALongerButtonLabelMovesBothButtonsAlongTheRightEdge)
{
    Dialog dialog;
    dialog.window->SetButtonLabel(kSimpleInputDefaultButton, "Shift every tag now");
    dialog.window->Lock();
    BView* go = dialog.window->FindView("ButtonDefault");
    BView* cancel = dialog.window->FindView("ButtonCancel");
    ASSERT_NE(go, nullptr);
    ASSERT_NE(cancel, nullptr);
    // With bounds that end at 250, a right edge of 240 leaves a margin of 10, the same as the gap
    // between the buttons. A wider "Go" therefore grows leftwards and pushes "Cancel" along.
    EXPECT_FLOAT_EQ(go->Frame().right, 240);
    EXPECT_FLOAT_EQ(cancel->Frame().right, go->Frame().left - 10);
    EXPECT_GT(go->Frame().Width(), 80);
    EXPECT_FLOAT_EQ(go->Frame().top, 40);
    dialog.window->Unlock();
}

// A dialog of controls nested in boxes, answering letters.
class ChoiceView : public TTVLDlgView {
public:
    ChoiceView() : TTVLDlgView(BRect(0, 0, 299, 199), "Choice", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
    {
        auto* group = new BView(BRect(0, 0, 299, 99), "group", B_FOLLOW_NONE, 0);
        flat = new BCheckBox(BRect(10, 10, 200, 30), "flat", "Flat Tool Bar", new BMessage('flat'));
        raised = new BRadioButton(BRect(10, 40, 200, 60), "raised", "Raised", new BMessage('rais'));
        format = new BMenuField(BRect(10, 70, 200, 90), "format", "Accelerator Format: ",
            new BPopUpMenu("Select ..."));
        group->AddChild(flat);
        group->AddChild(raised);
        group->AddChild(format);
        AddChild(group);
        AddChild(new BButton(BRect(10, 120, 100, 144), "use", "Use", new BMessage('use ')));
    }
    void AttachedToWindow() override
    {
        TTVLDlgView::AttachedToWindow();
        // Makes the controls report to this view. The window's thread fills got, so the test reads
        // it under the window's lock.
        SetTargetToThis(this);
    }
    void MessageReceived(BMessage* message) override { got.push_back(message->what); }

    BCheckBox* flat;
    BRadioButton* raised;
    BMenuField* format;
    std::vector<uint32> got;
};

TEST(TVLDlgView, ALetterWithControlPressesTheControlWhoseLabelBeginsWithIt)
{
    auto* window = new TTVLDlgWin(BRect(50, 50, 349, 249), "Choice", B_TITLED_WINDOW, 0);
    auto* view = new ChoiceView;
    // Both calls are refused until AddMainChild has supplied a view; the same SetMessage succeeds
    // right after it.
    EXPECT_EQ(window->SetMessage(new BMessage('none')), B_NO_INIT);
    EXPECT_EQ(window->Invoke(), B_NO_INIT);
    window->AddMainChild(view);
    EXPECT_EQ(window->SetMessage(new BMessage('done')), B_OK);
    window->Show();
    ASSERT_EQ(wait_for_idle(), B_OK);

    // Letters go by label, not by view name: the field named "format" answers to a, for
    // "Accelerator Format: ". No label begins with x, so that key must leave no entry.
    press_key(window, 'f', B_CONTROL_KEY);
    press_key(window, 'r', B_CONTROL_KEY);
    press_key(window, 'u', B_CONTROL_KEY);
    press_key(window, 'x', B_CONTROL_KEY);
    press_key(window, 'f', B_CONTROL_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    EXPECT_EQ(view->got, (std::vector<uint32>{'flat', 'rais', 'use ', 'flat'}));
    // Pressed twice, the check box went 0, 1, 0; as the last control pressed it has the focus.
    EXPECT_EQ(view->flat->Value(), 0);
    EXPECT_EQ(view->raised->Value(), 1);
    EXPECT_EQ(window->CurrentFocus(), view->flat);
    window->Unlock();

    // A menu field is focused and sends nothing.
    press_key(window, 'a', B_CONTROL_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    EXPECT_EQ(view->got.size(), 4u);
    EXPECT_NE(window->CurrentFocus(), view->flat);
    EXPECT_NE(window->CurrentFocus(), nullptr);
    window->Unlock();

    window->SetTarget(view);
    EXPECT_EQ(window->Invoke(), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    // Read before Quit, which takes the view down with its window.
    EXPECT_EQ(view->got.back(), uint32('done'));
    window->Quit();
}

} // namespace
