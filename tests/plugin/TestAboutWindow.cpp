/*
 * Runs the editor in a host and checks its about window through the views' names: user texts, icon
 * pixels, place, and how it follows a change of language or of user while open. The stored user
 * and the shared preferences are set up before the host starts, since the tests expect them in the
 * first window shown. Texts and positions are read under the window's lock, and later changes are
 * waited for with eventually. The last test leaves the host out and shows the info view in plain
 * windows.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Button.h>
#include <interface/GraphicsDefs.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <iterator>
#include <string>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "framework/IAPItemZenvioUserName.h"
#include "framework/IAPItemZenvioUserNumber.h"
#include "framework/InterAppPrefs.h"
#include "host/RunningHost.h"
#include "plugin/VorlaneInfoView.h"
#include "core/Pref.h"

using test::eventually;
using test::RunningHost;
namespace harness = kit::harness;
namespace fs = std::filesystem;

namespace {

constexpr const char* kJapaneseTitle = "Vorlane Editorのバージョン情報";
constexpr const char* kEnglishTitle = "About Vorlane Editor";

// The user as the maker's other applications have stored them.
struct StoredUser {
    // Kept for the test's whole run, so that it can change and broadcast the user while the host
    // is open.
    tovali::TInterAppPrefs prefs;

    StoredUser(const char* name, const char* number)
    {
        prefs.AddItem(new tovali::TIAPItemZenvioUserName);
        prefs.AddItem(new tovali::TIAPItemZenvioUserNumber);
        prefs.SetString("ZenvioUserName", name);
        prefs.SetString("ZenvioUserNumber", number);
    }
};

// No shared preferences file: the editor starts in English.
void forget_shared_prefs()
{
    fs::remove(test::temp_root() + "/config/TOVALI/Shared/VorlaneShared_Prefs.arc");
}

// A copy of the editor add-on beside a language folder with English and the
// built-in Japanese as files, English chosen in the shared preferences, so that
// the Displayer's preferences window offers both.
std::string editor_with_two_languages()
{
    std::string folder = test::temp_root() + "/two-languages";
    fs::create_directories(folder + "/Language");
    fs::copy_file(test::editor_addon(), folder + "/gen_VorlaneE.so",
        fs::copy_options::overwrite_existing);
    fs::copy_file(SOURCE_DIR "/resources/Language/English.llt", folder + "/Language/English.llt",
        fs::copy_options::overwrite_existing);
    fs::copy_file(SOURCE_DIR "/resources/BuiltInLanguage.llt", folder + "/Language/Japanese.llt",
        fs::copy_options::overwrite_existing);
    TPref prefs;
    prefs.langFile = folder + "/Language/English.llt";
    std::string shared = test::temp_root() + "/config/TOVALI/Shared";
    fs::create_directories(shared);
    EXPECT_TRUE(prefs.Save(BEntry((shared + "/VorlaneShared_Prefs.arc").c_str())));
    return folder + "/gen_VorlaneE.so";
}

std::string text_of(BWindow* window, const char* name)
{
    BView* view = harness::find_view(window, name);
    // Also returned for a view of another class or a window that cannot be locked; the name in it
    // shows which view was asked for.
    std::string text = "(no view " + std::string(name) + ")";
    if (view == nullptr || !window->Lock())
        return text;
    if (auto* line = dynamic_cast<BStringView*>(view))
        text = line->Text();
    else if (auto* button = dynamic_cast<BButton*>(view))
        text = button->Label();
    window->Unlock();
    return text;
}

std::string title_of(BWindow* window)
{
    std::string title;
    if (window->Lock()) {
        title = window->Title();
        window->Unlock();
    }
    return title;
}

BPoint left_top_of(BWindow* window)
{
    // No place the tests expect: if neither window can be locked, (-1, -1) is compared with (-1,
    // 19) and fails.
    BPoint leftTop(-1, -1);
    if (window->Lock()) {
        leftTop = window->Frame().LeftTop();
        window->Unlock();
    }
    return leftTop;
}

BWindow* open_about(RunningHost& host, const char* title)
{
    // The item may not be in the menu yet while the host starts, so choosing is tried again until
    // it works. The window is null when it does not come up; the callers check that.
    EXPECT_TRUE(eventually([&] {
        return harness::choose_menu_item(host.Window(), "Plug-ins/Vorlane Editor/About…") == B_OK;
    }));
    BWindow* about = harness::find_window(title, 5000000);
    harness::wait_for_idle();
    return about;
}

// The icon as drawn into resources/, each pixel a palette index.
std::string icon_file()
{
    std::ifstream in(SOURCE_DIR "/resources/VorlaneE.icon", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts the icon's pixels that the window does not show as the icon says: its
// colour where the icon has one, the background where it is transparent.
int wrong_icon_pixels(BWindow* about)
{
    std::string icon = icon_file();
    // One byte for each of 32 by 32 pixels, 1024 in all; a missing file reads as empty. The -1
    // cannot pass for zero wrong pixels.
    if (icon.size() != 32 * 32)
        return -1;
    // Outside the icon, whose first pixel is at 10, 10.
    rgb_color background = harness::pixel_at(about, BPoint(5, 5));
    const color_map* palette = system_colors();
    int wrong = 0;
    for (int32 y = 0; y < 32; y++) {
        for (int32 x = 0; x < 32; x++) {
            // Through uint8, as a signed char would turn indices above 127 negative. Pixel x 3, y
            // 2 is byte 67 and shows at 13, 12.
            uint8 index = uint8(icon[size_t(y * 32 + x)]);
            rgb_color expected = index == B_TRANSPARENT_MAGIC_CMAP8 ? background
                                                                     : palette->color_list[index];
            rgb_color shown = harness::pixel_at(about, BPoint(10 + x, 10 + y));
            // Only the colours count, not the alpha.
            shown.alpha = expected.alpha = 255;
            wrong += shown == expected ? 0 : 1;
        }
    }
    return wrong;
}

// Chooses the last of the two languages in the Displayer's preferences window,
// opened through the editor's entry in the host's menu, with the keyboard in
// the open language menu.
void choose_second_language(RunningHost& host)
{
    // A failed ASSERT leaves only this function, and the test goes on to its own checks.
    ASSERT_EQ(harness::choose_menu_item(host.Window(), "Plug-ins/Vorlane Editor/Preferences…"),
        B_OK);
    BWindow* prefs = harness::find_window("Preferences", 5000000);
    ASSERT_NE(prefs, nullptr);
    harness::wait_for_idle();
    ASSERT_EQ(harness::click_view(prefs, "Language"), B_OK);
    for (int32 key : {B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER}) {
        harness::press_key(prefs, key);
        harness::wait_for_idle();
    }
    ASSERT_EQ(harness::click_view(prefs, "OK"), B_OK);
}

} // namespace

TEST(AboutWindow, ShowsTheEditorAndItsUserWithItsIconAndFollowsTheLanguage)
{
    StoredUser user("Aki", "12345678");
    std::string editor = editor_with_two_languages();
    // The Displayer is loaded too because the preferences window that changes the language is its
    // own.
    RunningHost host({{}, {test::displayer_addon(), editor}, false});
    BWindow* about = open_about(host, kEnglishTitle);
    ASSERT_NE(about, nullptr);

    EXPECT_EQ(text_of(about, "StrViewAppName"), "Vorlane Editor");
    EXPECT_EQ(text_of(about, "StrViewAppVer"), "Ver 1.0.0");
    EXPECT_EQ(text_of(about, "StrViewCright"), "Copyright (C) TOVALI");
    EXPECT_EQ(text_of(about, "StrViewUsedBy"), "This software is used by:");
    EXPECT_EQ(text_of(about, "StrViewUserName"), "User name: Aki");
    // The eight digits are shown with a hyphen after the fifth.
    EXPECT_EQ(text_of(about, "StrViewUserNum"), "Zenvio user number: 12345-678");
    EXPECT_EQ(text_of(about, "ButtonOK"), "OK");
    EXPECT_EQ(wrong_icon_pixels(about), 0) << "the add-on file's own icon at 10, 10";

    choose_second_language(host);
    // The window stays open through the change, so the same pointer is read again. The title is
    // waited for first; the texts after it are read once.
    EXPECT_TRUE(eventually([&] { return title_of(about) == kJapaneseTitle; })) << title_of(about);
    EXPECT_EQ(text_of(about, "StrViewUsedBy"), "このソフトは次の方に使用されています。");
    EXPECT_EQ(text_of(about, "StrViewCright"), "Copyright (C) ＴＯＶＡＬＩ");
    EXPECT_EQ(text_of(about, "StrViewUserName"), "ユーザー名：Aki");
    EXPECT_EQ(text_of(about, "StrViewUserNum"), "Zenvioユーザー番号：12345-678");

    // Another application of the maker renames the user.
    user.prefs.SetString("ZenvioUserName", "Bea");
    ASSERT_EQ(user.prefs.BroadcastChange("ZenvioUserName"), B_OK);
    EXPECT_TRUE(eventually([&] { return text_of(about, "StrViewUserName") == "ユーザー名：Bea"; }))
        << text_of(about, "StrViewUserName");
}

TEST(AboutWindow, TheHelpMenuOpensItBesideTheEditorOkHidesItAndTheHostShowsItAgain)
{
    StoredUser nobody("", "");
    // A shared file left by editor_with_two_languages would name a language file of its own.
    forget_shared_prefs();
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* editor = harness::find_window("New Lyrics - Vorlane Editor", 5000000);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(harness::choose_menu_item(editor, "H) Help/A) About Vorlane Editor"), B_OK);
    BWindow* about = harness::find_window(kEnglishTitle, 5000000);
    ASSERT_NE(about, nullptr);
    harness::wait_for_idle();
    EXPECT_EQ(left_top_of(about), left_top_of(editor) + BPoint(0, 20));
    EXPECT_EQ(text_of(about, "StrViewUserName"), "User name: (not registered)");
    EXPECT_EQ(text_of(about, "StrViewUserNum"), "Zenvio user number: (not issued)");

    ASSERT_EQ(harness::click_view(about, "ButtonOK"), B_OK);
    EXPECT_TRUE(eventually([&] { return about->IsHidden(); }));
    // OK has only hidden the window: the host's menu brings back the same object, not a new one.
    EXPECT_EQ(open_about(host, kEnglishTitle), about);
    EXPECT_TRUE(eventually([&] { return !about->IsHidden(); }));
}

TEST(AboutWindow, AnAddOnFileWithoutAReadableIconShowsNone)
{
    const std::string missing = test::temp_root() + "/no-such-add-on.so";
    const std::string text = test::temp_root() + "/not-an-add-on.so";
    std::ofstream(text) << "plain text";
    // The real add-on comes first and shows that the two points tested are painted when there is
    // an icon; without it the zeros would prove little.
    const std::pair<std::string, bool> cases[] = {
        {test::editor_addon(), true}, {missing, false}, {text, false}};
    for (const auto& [path, shown] : cases) {
        auto* window = new BWindow(BRect(50, 50, 400, 250), "Info", B_TITLED_WINDOW, 0);
        // The view starts two pixels wide, yet a point at 33, 26 has to show the icon, so it must
        // size itself.
        window->AddChild(new TVorlaneInfoView(BRect(0, 0, 1, 1), path));
        window->Show();
        ASSERT_EQ(harness::wait_for_idle(), B_OK);
        rgb_color background = harness::pixel_at(window, BPoint(5, 5));
        // The page's outline and the clock's rim.
        int painted = 0;
        // Pixels 3, 1 and 23, 16 of the icon, which starts at 10, 10.
        for (BPoint inside : {BPoint(13, 11), BPoint(10 + 23, 10 + 16)})
            painted += harness::pixel_at(window, inside) == background ? 0 : 1;
        // A count of one, an icon painted in part, fails in either case.
        EXPECT_EQ(painted, shown ? 2 : 0) << path;
        // Quit needs the lock held and deletes the window with its view, so neither is deleted
        // here.
        window->Lock();
        window->Quit();
    }
}
