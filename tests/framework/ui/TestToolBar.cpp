/*
 * Checks a tool bar's layout, commands, radio groups and drawing, mostly through real mouse input
 * and the pixels that result. The fixture shows a bar in a window that records the commands it
 * receives; a test aims at a button with Middle or Corner, then compares Sent, Values or a pixel.
 * Buttons are drawn and clicked on the window's thread, so these helpers take the window's lock,
 * and Sent and Values wait for idle first.
 */
#include <gtest/gtest.h>
#include <app/Application.h>
#include <app/Message.h>
#include <harness/Harness.h>
#include <interface/Bitmap.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <mutex>
#include <vector>

#include "framework/ui/SeparatorButton.h"
#include "framework/ui/ToolBar.h"
#include "framework/ui/ToolButton.h"

using namespace kit::harness;

namespace {

// 16 by 16: a red square on a transparent border of three pixels.
BBitmap* square_image()
{
    auto* image = new BBitmap(BRect(0, 0, 15, 15), B_RGBA32);
    auto* bits = static_cast<uint8*>(image->Bits());
    for (int32 y = 0; y < 16; y++) {
        for (int32 x = 0; x < 16; x++) {
            // Rows are found through BytesPerRow, which may be larger than 16 * 4. B_RGBA32 keeps
            // its bytes in the order blue, green, red, alpha, so index 2 is the red one.
            uint8* pixel = bits + y * image->BytesPerRow() + x * 4;
            // Columns and rows 3 to 12 are opaque, a square of 10 by 10. The border has the same
            // red with alpha 0, so red showing there would mean that alpha was ignored.
            bool inside = x >= 3 && x < 13 && y >= 3 && y < 13;
            pixel[0] = 0, pixel[1] = 0, pixel[2] = 255, pixel[3] = inside ? 255 : 0;
        }
    }
    return image;
}

// Writes down the commands its buttons send.
class BarWindow : public BWindow {
public:
    BarWindow() : BWindow(BRect(100, 100, 399, 199), "Bar", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        // Four-character codes compare as integers with the first character highest, so this range
        // takes in the buttons' codes, and other messages go on to BWindow.
        if (message->what < 'b000' || message->what > 'b999')
            return BWindow::MessageReceived(message);
        std::lock_guard lock(fLock);
        fSent.push_back(message->what);
    }

    // Empties the record as it returns it, so each call gives only the commands since the one
    // before. The mutex is needed because MessageReceived fills the list on the window's thread.
    std::vector<uint32> Sent()
    {
        EXPECT_EQ(wait_for_idle(), B_OK);
        std::lock_guard lock(fLock);
        return std::exchange(fSent, {});
    }

private:
    std::mutex fLock;
    std::vector<uint32> fSent;
};

// Three toggle buttons in a radio group, a separator, a push button and a
// toggle button, in a shown window.
struct ToolBarFixture {
    // The buttons' tips look for their windows among the application's.
    BApplication app{"application/x-vnd.toolbar-test"};
    BarWindow* window = new BarWindow;
    TToolBar* bar = new TToolBar(BRect(0, 0, 10, 10), "bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
    // Holds no separator, so its indexes differ from the bar's: 'b004' is buttons[3] but item 4 of
    // the bar.
    std::vector<TToolButton*> buttons;

    ToolBarFixture()
    {
        const uint32 codes[] = {'b001', 'b002', 'b003', 0, 'b004', 'b005'};
        for (uint32 code : codes) {
            // A code of 0 marks the place of the separator.
            if (code == 0) {
                bar->AddSeparatorItem();
                continue;
            }
            uint32 behavior = code == 'b004' ? TToolButton::kPush : TToolButton::kToggle;
            auto* button = new TToolButton(BRect(0, 0, 1, 1), "button", square_image(), nullptr,
                new BMessage(code), behavior);
            bar->AddItem(button);
            buttons.push_back(button);
        }
        // Set on one button, after the whole row is in place; the tests expect it to govern all
        // three buttons before the separator.
        buttons[0]->SetRadioMode(true);
        window->AddChild(bar);
        bar->SetTargetForItems(window);
        window->Show();
        EXPECT_EQ(wait_for_idle(), B_OK);
    }

    ~ToolBarFixture()
    {
        window->Lock();
        window->Quit();
    }

    // A button's frame is in the bar's coordinates. The bar is a direct child of the window, so
    // one ConvertToParent gives the window coordinates that the mouse and pixel helpers are given.
    BPoint Middle(int32 index)
    {
        window->Lock();
        BRect frame = bar->ConvertToParent(buttons[index]->Frame());
        window->Unlock();
        return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    }

    BPoint Corner(int32 index)
    {
        window->Lock();
        BRect frame = bar->ConvertToParent(buttons[index]->Frame());
        window->Unlock();
        return BPoint(frame.left, frame.top);
    }

    std::vector<int32> Values()
    {
        EXPECT_EQ(wait_for_idle(), B_OK);
        std::vector<int32> values;
        window->Lock();
        for (TToolButton* button : buttons)
            values.push_back(button->Value());
        window->Unlock();
        return values;
    }
};

// Leaves alpha out of the comparison.
bool same(rgb_color a, rgb_color b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

TEST(ToolBar, LaysButtonsOutFromTheLeftAndGrowsToTheTallest)
{
    TToolBar bar(BRect(0, 0, 100, 10), "bar", B_FOLLOW_NONE);
    for (int32 i = 0; i < 3; i++) {
        EXPECT_TRUE(bar.AddItem(new TToolButton(BRect(0, 0, 1, 1), "b", square_image(), nullptr,
            nullptr, TToolButton::kPush)));
    }
    bar.AddSeparatorItem();
    EXPECT_FALSE(bar.AddItem(new TSeparatorButton(5), 9));
    EXPECT_FALSE(bar.AddItem(nullptr, 0));
    std::vector<float> lefts;
    for (int32 i = 0; i < bar.CountItems(); i++)
        lefts.push_back(bar.ItemAt(i)->Frame().left);
    // A right bound of 21 means 22 pixels, so the lefts go 3, 3 + 22 = 25, 47 and 69. The
    // separator then ends at 69 + 8 = 77, and a margin of 3 gives the preferred width of 80.
    EXPECT_EQ(lefts, (std::vector<float>{3, 25, 47, 69}));
    EXPECT_FLOAT_EQ(bar.ItemAt(0)->Bounds().right, 21);
    EXPECT_FLOAT_EQ(bar.ItemAt(3)->Bounds().right, 8);
    EXPECT_FLOAT_EQ(bar.Bounds().bottom, 27);
    float width = 0, height = 0;
    bar.GetPreferredSize(&width, &height);
    EXPECT_FLOAT_EQ(width, 77 + 3);
    EXPECT_FLOAT_EQ(height, 27);
    EXPECT_EQ(bar.FindPushed(0), nullptr);
    // The items were built as push buttons, so this one becomes a toggle before it is switched on.
    // A search from 0 then finds it, while one from 3, the separator, finds nothing.
    bar.ItemAt(2)->SetBehavior(TToolButton::kToggle);
    bar.ItemAt(2)->SetValue(1);
    EXPECT_EQ(bar.FindPushed(0), bar.ItemAt(2));
    EXPECT_EQ(bar.FindPushed(3), nullptr);
}

TEST(ToolBar, AClickInsideSendsAndAPressDraggedOutSendsNothing)
{
    ToolBarFixture f;
    click(f.window, f.Middle(3));
    EXPECT_EQ(f.window->Sent(), (std::vector<uint32>{'b004'}));

    mouse_down(f.window, f.Middle(4));
    // At y = 80 the pointer is well below the bar, and the button is still held, so the release
    // happens outside.
    mouse_move(f.window, BPoint(250, 80), B_PRIMARY_MOUSE_BUTTON);
    mouse_up(f.window, BPoint(250, 80));
    EXPECT_TRUE(f.window->Sent().empty());
    EXPECT_EQ(f.Values()[4], 0);

    click(f.window, f.Middle(4));
    click(f.window, f.Middle(4));
    // Both clicks send the command, the one that switches the toggle on and the one that switches
    // it off, which leaves the value at 0.
    EXPECT_EQ(f.window->Sent(), (std::vector<uint32>{'b005', 'b005'}));
    EXPECT_EQ(f.Values()[4], 0);
}

TEST(ToolBar, ARadioGroupKeepsOneButtonDownUpToTheSeparator)
{
    ToolBarFixture f;
    click(f.window, f.Middle(1));
    EXPECT_EQ(f.Values(), (std::vector<int32>{0, 1, 0, 0, 0}));
    click(f.window, f.Middle(0));
    EXPECT_EQ(f.Values(), (std::vector<int32>{1, 0, 0, 0, 0}));
    click(f.window, f.Middle(0));
    EXPECT_EQ(f.Values(), (std::vector<int32>{1, 0, 0, 0, 0})) << "the one that is on stays on";
    // Three clicks but two commands: pressing the button that is already on sends nothing.
    EXPECT_EQ(f.window->Sent(), (std::vector<uint32>{'b002', 'b001'}));
    click(f.window, f.Middle(4));
    EXPECT_EQ(f.Values(), (std::vector<int32>{1, 0, 0, 0, 1})) << "another group";
}

TEST(ToolBar, FlatButtonsShowAFrameOnlyUnderThePointerOrWhenOn)
{
    ToolBarFixture f;
    const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    const rgb_color white = {255, 255, 255, 255};
    EXPECT_TRUE(same(pixel_at(f.window, f.Corner(0)), white)) << "raised";
    f.window->Lock();
    f.bar->SetFlat(true);
    f.window->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_TRUE(same(pixel_at(f.window, f.Corner(0)), panel)) << "flat at rest";
    mouse_move(f.window, f.Middle(0));
    mouse_move(f.window, f.Middle(0) + BPoint(1, 0));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_TRUE(same(pixel_at(f.window, f.Corner(0)), white)) << "raised under the pointer";
    // One pixel in from the white edge lies the lighter gray of the raised frame.
    EXPECT_TRUE(same(pixel_at(f.window, f.Corner(0) + BPoint(1, 1)), rgb_color{240, 240, 240, 255}));
    click(f.window, f.Middle(1));
    // With the pointer gone, the frame that remains can only come from the button being on.
    mouse_move(f.window, BPoint(250, 80));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_TRUE(same(pixel_at(f.window, f.Corner(1)), rgb_color{128, 128, 128, 255})) << "sunken";
    EXPECT_TRUE(same(pixel_at(f.window, f.Middle(1)), rgb_color{255, 0, 0, 255})) << "the image";
}

TEST(ToolBar, ADisabledBarDrawsGraySilhouettesThatIgnoreThePointer)
{
    ToolBarFixture f;
    f.window->Lock();
    f.bar->SetEnabled(false);
    // Invalidated under the same lock, so the redraw comes after the bar was disabled.
    f.buttons[3]->Invalidate();
    f.window->Unlock();
    mouse_move(f.window, f.Middle(3));
    mouse_move(f.window, f.Middle(3) + BPoint(1, 0));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_TRUE(same(pixel_at(f.window, f.Middle(3)), rgb_color{128, 128, 128, 255}));
    // The panel colour here, instead of the 240 gray seen under the pointer on an enabled button,
    // shows that no raised frame is drawn.
    EXPECT_TRUE(same(pixel_at(f.window, f.Corner(3) + BPoint(1, 1)), ui_color(B_PANEL_BACKGROUND_COLOR)));
}

} // namespace
