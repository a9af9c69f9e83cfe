#include <app/Looper.h>
#include <app/Message.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/CheckBox.h>
#include <interface/TextControl.h>
#include <interface/Window.h>
#include <iterator>
#include <storage/Image.h>

#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "plugin/core/Pref.h"

using test::RunningHost;
namespace fs = std::filesystem;
namespace harness = kit::harness;

namespace {

std::string shared_file()
{
    return test::temp_root() + "/config/TOVALI/Shared/VorlaneShared_Prefs.arc";
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file as a newer sibling might leave it: a key this one does not know, and
// the font size stored under the wrong type.
void write_foreign_prefs()
{
    BMessage stored;
    stored.AddString("Futr", "kept");
    stored.AddString("FntS", "large");
    stored.AddInt32("TmDf", 40);
    ssize_t size = stored.FlattenedSize();
    std::string flat(size_t(size), '\0');
    ASSERT_EQ(stored.Flatten(flat.data(), size), B_OK);
    fs::create_directories(fs::path(shared_file()).parent_path());
    std::ofstream(shared_file(), std::ios::binary) << flat;
}

BMessage read_prefs_file()
{
    std::string flat = file_bytes(shared_file());
    BMessage stored;
    stored.Unflatten(flat.data(), ssize_t(flat.size()));
    return stored;
}

TPref* editor_prefs(RunningHost& host)
{
    int32 image = -1;
    host.OnAppThread([&] { image = host.App()->Plugins().ImageAt(1); });
    void* location = nullptr;
    if (get_image_symbol(image, "gPref", B_SYMBOL_TYPE_DATA, &location) != B_OK)
        return nullptr;
    return *static_cast<TPref**>(location);
}

BWindow* open_prefs(RunningHost& host)
{
    host.OnAppThread([&] { host.App()->Plugins().Prefs(1); });
    BWindow* window = harness::find_window("Preferences", 3000000);
    harness::wait_for_idle();
    return window;
}

BPoint middle_of(BView* view)
{
    BRect frame = view->Frame();
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

void click_on(BWindow* window, const char* name)
{
    BView* view = harness::find_view(window, name);
    ASSERT_NE(view, nullptr) << name;
    harness::click(window, middle_of(view));
    harness::wait_for_idle();
}

void retype(BWindow* window, const char* name, const char* text)
{
    BView* view = harness::find_view(window, name);
    ASSERT_NE(view, nullptr) << name;
    harness::click(window, BPoint(view->Frame().right - 4, middle_of(view).y));
    for (int i = 0; i < 12; i++) {
        harness::press_key(window, B_BACKSPACE);
        harness::press_key(window, B_DELETE);
    }
    harness::type_text(window, text);
    harness::wait_for_idle();
}

} // namespace

TEST(PrefWindow, OkStoresTheChangeKeepsForeignKeysAndTellsTheEditor)
{
    write_foreign_prefs();
    RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
    TPref* prefs = editor_prefs(host);
    ASSERT_NE(prefs, nullptr);
    BWindow* window = open_prefs(host);
    ASSERT_NE(window, nullptr);

    retype(window, "TimeOffset", "250");
    click_on(window, "ToolBar");
    click_on(window, "OK");
    ASSERT_EQ(harness::wait_for_idle(), B_OK);

    EXPECT_EQ(prefs->timeOffset, 250);
    EXPECT_FALSE(prefs->showToolBar);
    EXPECT_TRUE(window->IsHidden());
    BMessage stored = read_prefs_file();
    const char* foreign = nullptr;
    ASSERT_EQ(stored.FindString("Futr", &foreign), B_OK);
    EXPECT_STREQ(foreign, "kept");
    float size = 0;
    EXPECT_EQ(stored.FindFloat("FntS", &size), B_OK);
    EXPECT_EQ(size, 12.0f);
    int32 offset = 0;
    EXPECT_EQ(stored.FindInt32("TmDf", &offset), B_OK);
    EXPECT_EQ(offset, 250);
}

TEST(PrefWindow, CancelLeavesTheFileAsItWasAndRevertPutsTheShownValuesBack)
{
    write_foreign_prefs();
    std::string before = file_bytes(shared_file());
    RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
    TPref* prefs = editor_prefs(host);
    ASSERT_NE(prefs, nullptr);
    BWindow* window = open_prefs(host);
    ASSERT_NE(window, nullptr);
    auto* toolBar = dynamic_cast<BCheckBox*>(harness::find_view(window, "ToolBar"));
    ASSERT_NE(toolBar, nullptr);

    click_on(window, "ToolBar");
    EXPECT_EQ(toolBar->Value(), B_CONTROL_OFF);
    click_on(window, "Revert");
    EXPECT_EQ(toolBar->Value(), B_CONTROL_ON);

    retype(window, "TimeOffset", "999");
    click_on(window, "Cancel");
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    EXPECT_TRUE(window->IsHidden());
    EXPECT_EQ(file_bytes(shared_file()), before);
    EXPECT_EQ(prefs->timeOffset, 40);

    // Opened again, it shows what is stored, not what was cancelled.
    window = open_prefs(host);
    auto* offset = dynamic_cast<BTextControl*>(harness::find_view(window, "TimeOffset"));
    ASSERT_NE(offset, nullptr);
    EXPECT_STREQ(offset->Text(), "40");
}

TEST(PrefWindow, AChosenColourShowsInThePreviewAndReachesTheEditor)
{
    RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
    TPref* prefs = editor_prefs(host);
    ASSERT_NE(prefs, nullptr);
    BWindow* window = open_prefs(host);
    ASSERT_NE(window, nullptr);
    BView* preview = harness::find_view(window, "Preview");
    ASSERT_NE(preview, nullptr);
    // A point of the ordinary row's background, left of its text.
    BPoint background(preview->Frame().left + 2, preview->Frame().top + 2);
    EXPECT_EQ(harness::pixel_at(window, background), make_color(0, 0, 0));

    click_on(window, "Background");
    retype(window, "Red", "10");
    retype(window, "Green", "20");
    retype(window, "Blue", "30");
    // Choosing another colour takes the typed one in.
    click_on(window, "Text");
    EXPECT_EQ(harness::pixel_at(window, background), make_color(10, 20, 30));
    auto* red = dynamic_cast<BTextControl*>(harness::find_view(window, "Red"));
    ASSERT_NE(red, nullptr);
    EXPECT_STREQ(red->Text(), "255");

    click_on(window, "OK");
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    EXPECT_EQ(prefs->backgroundColor, make_color(10, 20, 30));
    EXPECT_EQ(prefs->lyricsColor, make_color(255, 255, 255));
}
