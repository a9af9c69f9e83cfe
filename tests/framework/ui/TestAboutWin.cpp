/*
 * Opens a real About window and reads its title, labels and size as the user would see them.
 * AboutFixture gives the window its application texts and preferences but no language table, so
 * each test decides when text appears by calling SetLLTRef. After each change the tests wait for
 * the window to become idle before they read. The last test checks the number's format and the
 * view's fixed size without a window.
 */
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Button.h>
#include <interface/StringView.h>
#include <string>

#include "framework/IAPItemAccKeyFormat.h"
#include "framework/IAPItemFlatToolBar.h"
#include "framework/IAPItemZenvioUserName.h"
#include "framework/IAPItemZenvioUserNumber.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "framework/ui/AppInfoView.h"
#include "framework/ui/SimpleAboutView.h"
#include "framework/ui/TVLAboutWin.h"

using namespace kit::harness;

namespace {

std::string text_of(BWindow* window, const char* name)
{
    // A missing view fails the test but does not crash it: both casts of a null pointer give null,
    // and the text stays empty.
    BView* view = find_view(window, name);
    EXPECT_NE(view, nullptr) << name;
    // The window's own thread may change the labels, so they are copied under its lock.
    window->Lock();
    std::string text;
    if (auto* line = dynamic_cast<BStringView*>(view))
        text = line->Text();
    else if (auto* button = dynamic_cast<BButton*>(view))
        text = button->Label();
    window->Unlock();
    return text;
}

// An About window with the application's texts and the common preferences,
// before any language table.
struct AboutFixture {
    tovali::TInterAppPrefs prefs;
    TLLT builtIn;
    TLLT english;
    TTVLAboutWin* window = new TTVLAboutWin(BRect(50, 50, 100, 100), nullptr);

    AboutFixture()
    {
        // Only the two user items are added; the other common preferences play no part in this
        // window.
        prefs.AddItem(new tovali::TIAPItemZenvioUserName);
        prefs.AddItem(new tovali::TIAPItemZenvioUserNumber);
        EXPECT_EQ(builtIn.Load(SOURCE_DIR "/resources/BuiltInLanguage.llt"), B_OK);
        EXPECT_EQ(english.Load(SOURCE_DIR "/resources/Language/English.llt"), B_OK);
        window->SetAppInfo("Vorlane Editor", "1.20", "by the maker");
        window->SetIAPRef(&prefs);
        window->Show();
        EXPECT_EQ(wait_for_idle(), B_OK);
    }

    ~AboutFixture()
    {
        // Quit must be called with the window locked and deletes it, so no Unlock follows. This
        // happens before the preferences and tables, to which the window was given pointers, are
        // destroyed.
        window->Lock();
        window->Quit();
    }

    std::string Title()
    {
        window->Lock();
        std::string title = window->Title();
        window->Unlock();
        return title;
    }
};

TEST(AboutWin, ShowsTheApplicationAndTheUserAndFollowsTheLanguage)
{
    AboutFixture f;
    EXPECT_EQ(f.Title(), "");
    EXPECT_EQ(text_of(f.window, "ButtonOK"), "");
    EXPECT_EQ(text_of(f.window, "StrViewUserName"), "") << "nothing before the table";

    // The first table fills in the title and the labels. The name and number are not set yet, so
    // their lines show the table's words for unregistered and not issued.
    f.window->SetLLTRef(&f.builtIn);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.Title(), "Vorlane Editorのバージョン情報");
    EXPECT_EQ(text_of(f.window, "StrViewAppName"), "Vorlane Editor");
    EXPECT_EQ(text_of(f.window, "StrViewAppVer"), "1.20");
    EXPECT_EQ(text_of(f.window, "StrViewCright"), "by the maker");
    EXPECT_EQ(text_of(f.window, "StrViewUserName"), "ユーザー名：（未登録）");
    EXPECT_EQ(text_of(f.window, "StrViewUserNum"), "Zenvioユーザー番号：（未発行）");

    f.prefs.SetString("ZenvioUserName", "Aki");
    f.prefs.SetString("ZenvioUserNumber", "ABCDEFGHIJKL");
    // The preferences are handed over again so that the window takes the new values, before the
    // change to English.
    f.window->SetIAPRef(&f.prefs);
    f.window->SetLLTRef(&f.english);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.Title(), "About Vorlane Editor");
    EXPECT_EQ(text_of(f.window, "ButtonOK"), "OK");
    EXPECT_EQ(text_of(f.window, "StrViewUsedBy"), "This software is used by:");
    EXPECT_EQ(text_of(f.window, "StrViewUserName"), "User name: Aki");
    EXPECT_EQ(text_of(f.window, "StrViewUserNum"), "Zenvio user number: ABCDE-FGHIJ");
}

TEST(AboutWin, EnterHidesTheWindowAndItComesBackUnchanged)
{
    AboutFixture f;
    f.window->SetLLTRef(&f.english);
    ASSERT_EQ(wait_for_idle(), B_OK);
    // Enter hides the window instead of closing it, so the same pointer stays valid for the checks
    // that follow.
    press_key(f.window, B_ENTER);
    ASSERT_EQ(wait_for_idle(), B_OK);
    f.window->Lock();
    EXPECT_TRUE(f.window->IsHidden());
    f.window->Show();
    f.window->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(text_of(f.window, "StrViewAppName"), "Vorlane Editor");
    f.window->Lock();
    EXPECT_FALSE(f.window->IsHidden());
    // The fixture asked for a frame 50 wide and 50 high; the window keeps its own size.
    EXPECT_FLOAT_EQ(f.window->Bounds().Width(), 320);
    EXPECT_FLOAT_EQ(f.window->Bounds().Height(), 216);
    f.window->Unlock();
}

TEST(AboutWin, TheUserNumberShowsAHyphenAfterItsFifthByte)
{
    // The hyphen comes only when something follows the fifth byte, so ABCDE stays plain. After the
    // tenth the rest is dropped: ABCDEFGHIJKL loses KL.
    const std::pair<const char*, const char*> cases[] = {
        {"ABCD", "ABCD"},
        {"ABCDE", "ABCDE"},
        {"ABCDEF", "ABCDE-F"},
        {"ABCDEFGHIJ", "ABCDE-FGHIJ"},
        {"ABCDEFGHIJKL", "ABCDE-FGHIJ"},
    };
    for (const auto& [number, shown] : cases)
        EXPECT_EQ(TAppInfoView::FormatUserNumber(number), shown);
    TAppInfoView view(BRect(0, 0, 5, 5));
    // The view ignores the 5 by 5 frame as well; it is as wide as the window and 50 lower.
    EXPECT_FLOAT_EQ(view.Bounds().Width(), 320);
    EXPECT_FLOAT_EQ(view.Bounds().Height(), 166);
}

} // namespace
