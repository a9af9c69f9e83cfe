/*
 * Takes preference items through the round trip their editing views make in use: an item builds a
 * view, the view is archived and instantiated again, then edited and archived into a notice from
 * which a second item takes its value. rebuilt_view does the first half and notice_of the second.
 * The maker that install_iap_ui installs serves the whole process, so the test that expects no
 * view has to run before the ones that install it.
 */
#include <gtest/gtest.h>
#include <app/Archivable.h>
#include <app/Message.h>
#include <functional>
#include <interface/CheckBox.h>
#include <interface/Menu.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/TextControl.h>
#include <memory>
#include <string>

#include "framework/IAPItemAccKeyFormat.h"
#include "framework/IAPItemFlatToolBar.h"
#include "framework/IAPItemZenvioUserName.h"
#include "framework/IAPItemZenvioUserNumber.h"
#include "framework/ui/IAPViews.h"

using namespace tovali;

namespace {

// The view an item's archived editing view rebuilds into, as the window gets it.
std::unique_ptr<BView> rebuilt_view(TIAPItem& item, bool useDefault)
{
    BView* view = nullptr;
    // EXPECT is used because ASSERT returns without a value and so works only in void functions.
    EXPECT_EQ(item.MakeConfigurationView(&view, useDefault), B_OK);
    std::unique_ptr<BView> made(view);
    BMessage archive;
    EXPECT_EQ(made->Archive(&archive, true), B_OK);
    // The result is null when the archive names no class that can be instantiated, or one that is
    // no BView, so callers check it before use.
    return std::unique_ptr<BView>(dynamic_cast<BView*>(instantiate_object(&archive)));
}

// The change notice the window makes of an edited view.
BMessage notice_of(const TIAPItem& item, BView* view)
{
    BMessage notice;
    item.AddDefaultInfo(&notice);
    view->Archive(&notice, true);
    // Set after the archiving, so that the notice's code is the one SetValue gets, whatever was
    // written into the message before.
    notice.what = kIAPChangeNotice;
    return notice;
}

TEST(IAPViews, WithoutTheInstalledMakerNoViewIsMade)
{
    TIAPItemFlatToolBar item;
    BView* view = nullptr;
    EXPECT_EQ(item.MakeConfigurationView(&view, false), B_ERROR);
    EXPECT_EQ(view, nullptr);
}

TEST(IAPViews, AnEditedViewArchivedIntoANoticeCarriesTheNewValue)
{
    install_iap_ui();
    struct Case {
        std::function<TIAPItem*()> make;
        std::function<void(BView*)> edit;
        std::string expected;
    };
    auto text = [](BView* view, const char* name) {
        return dynamic_cast<BTextControl*>(view->FindView(name));
    };
    // In the last case seven characters go into L, but only the first five count: "ABCDE" and
    // "12345" make "ABCDE12345".
    const Case cases[] = {
        {[] { return new TIAPItemFlatToolBar; },
            [](BView* view) { dynamic_cast<BCheckBox*>(view->ChildAt(0))->SetValue(0); }, "false"},
        {[] { return new TIAPItemZenvioUserName; },
            [&](BView* view) { text(view, "Control")->SetText("Aki Mori"); }, "Aki Mori"},
        {[] { return new TIAPItemZenvioUserNumber; },
            [&](BView* view) {
                text(view, "L")->SetText("ABCDEFG");
                text(view, "R")->SetText("12345");
            },
            "ABCDE12345"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TIAPItem> shown(c.make());
        std::unique_ptr<BView> view = rebuilt_view(*shown, false);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Name(), shown->Name());
        c.edit(view.get());
        // A fresh item of the same kind, so the expected value can only have come through the
        // notice and not from the item that made the view.
        std::unique_ptr<TIAPItem> receiver(c.make());
        ASSERT_EQ(receiver->SetValue(notice_of(*shown, view.get())), B_OK) << shown->Name();
        std::string value;
        // Starts as true because the check box case expects false: a GetBool that left it
        // untouched would then be noticed.
        bool flag = true;
        if (receiver->GetString(&value, false) != B_OK && receiver->GetBool(&flag, false) == B_OK)
            value = flag ? "true" : "false";
        EXPECT_EQ(value, c.expected) << shown->Name();
    }
}

TEST(IAPViews, TheUserNumberShowsItsFirstFiveCharactersLeftAndTheNextFiveRight)
{
    install_iap_ui();
    struct Case {
        const char* number;
        const char* left;
        const char* right;
    };
    // Twelve characters lose the last two, K and L, since each side takes five. The full-width
    // letters have three bytes each in UTF-8, so the left side holds 15 bytes there; a cut that
    // counted bytes would split the text wrongly.
    const Case cases[] = {
        {"ABC", "ABC", ""},
        {"ABCDEFG", "ABCDE", "FG"},
        {"ABCDEFGHIJKL", "ABCDE", "FGHIJ"},
        {"ＡＢＣＤＥＦＧ", "ＡＢＣＤＥ", "ＦＧ"},
    };
    for (const Case& c : cases) {
        TIAPItemZenvioUserNumber item;
        item.SetString(c.number);
        std::unique_ptr<BView> view = rebuilt_view(item, false);
        ASSERT_NE(view, nullptr);
        auto* left = dynamic_cast<BTextControl*>(view->FindView("L"));
        auto* right = dynamic_cast<BTextControl*>(view->FindView("R"));
        ASSERT_TRUE(left != nullptr && right != nullptr);
        EXPECT_STREQ(left->Text(), c.left) << c.number;
        EXPECT_STREQ(right->Text(), c.right) << c.number;
    }
}

TEST(IAPViews, TheFormatMenuMarksTheValueAndEachItemCarriesItsFormat)
{
    install_iap_ui();
    TIAPItemAccKeyFormat item;
    // Asks for the default value, which is why "a) " is the marked entry below.
    std::unique_ptr<BView> view = rebuilt_view(item, true);
    auto* field = dynamic_cast<BMenuField*>(view->ChildAt(0));
    ASSERT_NE(field, nullptr);
    BMenu* menu = field->Menu();
    ASSERT_EQ(menu->CountItems(), 5);
    EXPECT_STREQ(menu->FindMarked()->Label(), "a) ");
    EXPECT_STREQ(menu->ItemAt(4)->Label(), "(None)");
    // A copy, because the menu item keeps its own message and the code is changed below. The
    // message leaves the menu as a control change; with the notice's code it is what SetValue
    // accepts, and its content alone turns the format into "a・".
    BMessage chosen(*menu->ItemAt(1)->Message());
    EXPECT_EQ(chosen.what, kIAPControlChange);
    chosen.what = kIAPChangeNotice;
    ASSERT_EQ(item.SetValue(chosen), B_OK);
    std::string format;
    item.GetString(&format, false);
    EXPECT_EQ(format, "a・");
}

} // namespace
