/*
 * Tests the editor window's tool bar: its buttons and pictures, the commands they send, their
 * tips, and how the bar follows the mode, the language, the preferences and settings broadcast by
 * another application. The tests take snapshots of the window with look_at, from which helpers
 * find a button, click its centre or name the pushed one; pictures and colours are read from the
 * window's pixels. Command buttons are checked with filters that catch their messages on the way.
 * Some state outlasts a test, so several tests end by putting the mode, format or preference back.
 */
#include <app/Application.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/MessageFilter.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Bitmap.h>
#include <interface/Control.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <mutex>
#include <optional>
#include <set>

#include "EditorWalk.h"
#include "EditorWindowSupport.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "framework/IAPItemAccKeyFormat.h"
#include "framework/IAPItemFlatToolBar.h"
#include "framework/InterAppPrefs.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"

using test::eventually;
using test::marked_in;
using test::private_editor;
using test::RunningHost;
namespace fs = std::filesystem;
namespace harness = kit::harness;

namespace {

constexpr const char* kNewTitle = "New Lyrics - Vorlane Editor";
constexpr const char* kTipWindow = "TlTipWin_";

// One child of the tool bar as the user sees it: its name (empty for a
// separator), where it is in the window and whether it is pushed.
struct Button {
    std::string name;
    BRect frame;
    // 1 while pushed and 0 while not; a child that is no control, such as a separator, gets -1.
    int32 value;
};

// The editor window, its tool bar and what lies around it.
struct Seen {
    // In the order in which they are children of the bar, separators included, so the full bar has
    // 14 entries for 10 buttons.
    std::vector<Button> buttons;
    bool toolBarShown = false;
    float toolBarBottom = 0;
    float menuBarBottom = 0;
    float editorTop = 0;
    std::string markedMode;
    std::string status;
};

// Takes the snapshot under one lock, after waiting for idle, so that its parts belong to the same
// moment. If a view is missing or the window cannot be locked, the defaults come back, with no
// buttons and the bar reported as not shown. The test::walk function of the same name reports the
// menu titles and is called here by its full name.
Seen look_at(BWindow* window)
{
    EXPECT_EQ(harness::wait_for_idle(), B_OK);
    Seen seen;
    BView* bar = harness::find_view(window, "ToolBar");
    auto* menus = dynamic_cast<BMenuBar*>(harness::find_view(window, "MenuBar"));
    auto* status = dynamic_cast<BStringView*>(harness::find_view(window, "StatusBar"));
    BView* editor = harness::find_view(window, "VorlaneEditorView");
    if (bar == nullptr || menus == nullptr || status == nullptr || editor == nullptr
        || !window->Lock())
        return seen;
    for (int32 i = 0; i < bar->CountChildren(); i++) {
        BView* child = bar->ChildAt(i);
        auto* control = dynamic_cast<BControl*>(child);
        // A child's frame is in the bar's coordinates; converting it to those of the bar's parent
        // gives the place in the window that clicks and pixel reads need.
        seen.buttons.push_back({child->Name(), bar->ConvertToParent(child->Frame()),
            control != nullptr ? control->Value() : -1});
    }
    // Passing the bar itself asks whether the bar was hidden, leaving aside whether its window or
    // a parent is.
    seen.toolBarShown = !bar->IsHidden(bar);
    seen.toolBarBottom = bar->Frame().bottom;
    seen.menuBarBottom = menus->Frame().bottom;
    seen.editorTop = editor->Frame().top;
    seen.markedMode = marked_in(menus->SubmenuAt(2));
    seen.status = status->Text();
    window->Unlock();
    return seen;
}

std::optional<Button> find_button(const Seen& seen, const std::string& name)
{
    for (const Button& button : seen.buttons) {
        if (button.name == name)
            return button;
    }
    return std::nullopt;
}

BPoint centre(BRect rect)
{
    return BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Looks at the window afresh for each click, so the button's current place is used. A name that is
// not found fails the test but ends only this function, as ASSERT_TRUE returns from the function
// it stands in.
void click_button(BWindow* window, const char* name)
{
    std::optional<Button> button = find_button(look_at(window), name);
    ASSERT_TRUE(button) << name;
    harness::click(window, centre(button->frame));
}

// Joins the names of the pushed buttons, so comparing with a single name also proves that no other
// button is down: with two of them pushed the result would be something like
// "TBTagInputExtModeTBFreeEditMode".
std::string pushed(const Seen& seen)
{
    std::string names;
    for (const Button& button : seen.buttons) {
        if (button.value == 1)
            names += button.name;
    }
    return names;
}

// The picture drawn inside a button, as its pixels read from the window.
std::vector<uint8> picture_at(BWindow* window, const Button& button)
{
    std::unique_ptr<BBitmap> image = harness::window_bitmap(window);
    std::vector<uint8> pixels;
    if (image == nullptr)
        return pixels;
    const auto* bits = static_cast<const uint8*>(image->Bits());
    for (int32 y = 0; y < 16; y++) {
        // A button 22 pixels wide, which is a frame width of 21, holds a picture of 16 with 3 on
        // either side. For a left edge at 30 the columns read are 33 to 48. Of the 4 bytes of a
        // pixel the last is left out, so the result has 16 * 16 * 3 = 768 bytes.
        const uint8* row = bits + (int32(button.frame.top) + 3 + y) * image->BytesPerRow();
        for (int32 x = 0; x < 16; x++) {
            const uint8* pixel = row + (int32(button.frame.left) + 3 + x) * 4;
            pixels.insert(pixels.end(), pixel, pixel + 3);
        }
    }
    return pixels;
}

// Counts the pixels other than the three grays 216, 192 and 240, which are taken for the bare
// button. Black or white therefore counts as picture too, and an empty vector gives 0.
int32 coloured_pixels(const std::vector<uint8>& pixels)
{
    int32 count = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        bool gray = pixels[i] == pixels[i + 1] && pixels[i + 1] == pixels[i + 2]
            && (pixels[i] == 216 || pixels[i] == 192 || pixels[i] == 240);
        count += gray ? 0 : 1;
    }
    return count;
}

// Rests the pointer on a point in two small moves, as a hand does.
void rest_on(BWindow* window, BPoint where)
{
    harness::mouse_move(window, where);
    harness::mouse_move(window, where + BPoint(1, 1));
}


// Notes which messages reach a looper and for which handler, and keeps the
// listed ones from going further, so that a command whose window does not
// exist in the test has no other effect.
class Spy : public BMessageFilter {
public:
    explicit Spy(std::set<uint32> caught) : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE),
        fCaught(std::move(caught))
    {
    }

    filter_result Filter(BMessage* message, BHandler** target) override
    {
        if (fCaught.count(message->what) == 0)
            return B_DISPATCH_MESSAGE;
        // Filter runs in the thread of the watched looper while the test reads from its own, so
        // both go through the mutex; Seen hands out a copy for the same reason.
        std::lock_guard lock(fMutex);
        fSeen.push_back({message->what, *target != nullptr ? (*target)->Name() : ""});
        return B_SKIP_MESSAGE;
    }

    std::vector<std::pair<uint32, std::string>> Seen()
    {
        std::lock_guard lock(fMutex);
        return fSeen;
    }

private:
    std::set<uint32> fCaught;
    std::mutex fMutex;
    std::vector<std::pair<uint32, std::string>> fSeen;
};

BLooper* comm_man()
{
    for (int32 i = 0; i < be_app->CountLoopers(); i++) {
        BLooper* looper = be_app->LooperAt(i);
        if (looper != nullptr && std::string(looper->Name()) == "VorlaneE Communication Manager")
            return looper;
    }
    return nullptr;
}

} // namespace

TEST(MainWindowToolBar, ButtonsStandInOrderBelowTheMenusEachWithItsOwnPicture)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    Seen seen = look_at(window);
    std::vector<std::string> names;
    for (const Button& button : seen.buttons)
        names.push_back(button.name);
    EXPECT_EQ(names,
        (std::vector<std::string>{"TBOpenCurLyrics", "TBOpen", "", "TBSave", "", "TBFineTimeTag",
            "", "TBTagInputExtMode", "TBTagInputStdMode", "TBFreeEditMode", "TBWordTimingMode", "",
            "TBHelp", "TBAbout"}));
    EXPECT_TRUE(seen.toolBarShown);
    // Coordinates name whole pixels, so a view that follows directly below starts one past the
    // bar's bottom.
    EXPECT_EQ(seen.editorTop, seen.toolBarBottom + 1);
    EXPECT_GT(seen.toolBarBottom, seen.menuBarBottom);
    EXPECT_EQ(pushed(seen), "TBTagInputExtMode");

    // Equal pictures fall together in the set, so ten entries for the ten buttons mean that no two
    // look the same.
    std::set<std::vector<uint8>> pictures;
    for (const Button& button : seen.buttons) {
        if (button.name.empty())
            continue;
        EXPECT_EQ(button.frame.Width(), 21) << button.name;
        std::vector<uint8> picture = picture_at(window, button);
        EXPECT_GT(coloured_pixels(picture), 40) << button.name << " shows no picture";
        pictures.insert(picture);
    }
    EXPECT_EQ(pictures.size(), 10u) << "every button has a picture of its own";
}

TEST(MainWindowToolBar, ModeButtonsSwitchTheModeAndShortcutsPushTheirButton)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    // Each row starts in the mode the row before it left. A click and a shortcut must end in the
    // same kind of state: one button pushed, the matching menu item marked and the symbol in the
    // status bar.
    struct Step {
        const char* click;
        char key;
        const char* pushed;
        const char* marked;
        const char* symbol;
    } steps[] = {
        {"TBFreeEditMode", 0, "TBFreeEditMode", "E) Edit Freely", "[Free]"},
        {nullptr, 'd', "TBTagInputStdMode", "D) Down to the Second [xx:xx]", "[Std]"},
        {"TBTagInputExtMode", 0, "TBTagInputExtMode", "T) To the Hundredth [xx:xx:xx]", "[Ext]"},
        // Clicking the pushed button again changes nothing.
        {"TBTagInputExtMode", 0, "TBTagInputExtMode", "T) To the Hundredth [xx:xx:xx]", "[Ext]"},
        {nullptr, 'e', "TBFreeEditMode", "E) Edit Freely", "[Free]"},
        {nullptr, 't', "TBTagInputExtMode", "T) To the Hundredth [xx:xx:xx]", "[Ext]"},
        {"TBWordTimingMode", 0, "TBWordTimingMode", "W) Word by Word <xx:xx.xx>", "[Word]"},
        {nullptr, 'e', "TBFreeEditMode", "E) Edit Freely", "[Free]"},
        // Back to the first mode, which the tests after this one start in.
        {nullptr, 't', "TBTagInputExtMode", "T) To the Hundredth [xx:xx:xx]", "[Ext]"},
    };
    for (const Step& step : steps) {
        std::string how = step.click != nullptr ? step.click : std::string("Ctrl+") + step.key;
        if (step.click != nullptr)
            click_button(window, step.click);
        else
            harness::press_key(window, step.key, B_COMMAND_KEY);
        Seen seen = look_at(window);
        EXPECT_EQ(pushed(seen), step.pushed) << how;
        EXPECT_EQ(seen.markedMode, step.marked) << how;
        EXPECT_NE(seen.status.find(step.symbol), std::string::npos) << how << ": " << seen.status;
    }
}

TEST(MainWindowToolBar, CommandButtonsReachTheirTargets)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    BLooper* commMan = comm_man();
    ASSERT_NE(commMan, nullptr);
    // The six messages expected from the six buttons are split between two spies by the looper
    // that should receive them, so a message sent to the wrong looper is missing from its list.
    auto* windowSpy = new Spy({'opcl', '_opn', '_sav'});
    auto* commSpy = new Spy({'fttg', '_hlp', '_ABR'});
    window->Lock();
    window->AddCommonFilter(windowSpy);
    window->Unlock();
    commMan->Lock();
    commMan->AddCommonFilter(commSpy);
    commMan->Unlock();

    for (const char* name : {"TBOpenCurLyrics", "TBOpen", "TBSave", "TBFineTimeTag", "TBHelp", "TBAbout"})
        click_button(window, name);
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    using Seen = std::vector<std::pair<uint32, std::string>>;
    // The lists are compared whole, so order, repeats and the handler's name count. Only _opn goes
    // to the window itself, whose name is its title; the other two go to the editor view.
    EXPECT_EQ(windowSpy->Seen(),
        (Seen{{'opcl', "VorlaneEditorView"}, {'_opn', "New Lyrics - Vorlane Editor"},
            {'_sav', "VorlaneEditorView"}}));
    EXPECT_EQ(commSpy->Seen(),
        (Seen{{'fttg', "VorlaneE Communication Manager"}, {'_hlp', "VorlaneE Communication Manager"},
            {'_ABR', "VorlaneE Communication Manager"}}));

    // The filters have to leave their loopers, each under that looper's lock, before they are
    // deleted; otherwise the loopers would go on calling freed objects. Removing a filter does not
    // delete it.
    window->Lock();
    window->RemoveCommonFilter(windowSpy);
    window->Unlock();
    commMan->Lock();
    commMan->RemoveCommonFilter(commSpy);
    commMan->Unlock();
    delete windowSpy;
    delete commSpy;
}

TEST(MainWindowToolBar, TipsSpeakTheCurrentLanguageAndFollowAChange)
{
    std::string addOn = private_editor();
    RunningHost host({{}, {addOn}, false});
    BWindow* window = harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    Seen seen = look_at(window);
    std::optional<Button> save = find_button(seen, "TBSave");
    std::optional<Button> help = find_button(seen, "TBHelp");
    ASSERT_TRUE(save && help);
    BPoint onSave = centre(save->frame), onHelp = centre(help->frame);
    BPoint away(onSave.x, seen.editorTop + 40);

    rest_on(window, onSave);
    EXPECT_TRUE(eventually([] { return test::walk::open_tip_text() == " Save "; })) << test::walk::open_tip_text();
    rest_on(window, onHelp);
    EXPECT_TRUE(eventually([] { return test::walk::open_tip_text() == " Help "; })) << test::walk::open_tip_text();
    rest_on(window, away);
    ASSERT_TRUE(eventually([] { return harness::find_window(kTipWindow) == nullptr; }));

    test::replace_in_file((fs::path(addOn).parent_path() / "Language/English.llt").string(),
        "MItem_Save = Save", "MItem_Save = Store");
    // The menu label and the tip both follow MItem_Save, so "S) Store" in the File menu shows that
    // the changed file has been read and the tip can be checked.
    ASSERT_TRUE(eventually([&] {
        auto* menus = dynamic_cast<BMenuBar*>(harness::find_view(window, "MenuBar"));
        if (menus == nullptr || !window->Lock())
            return false;
        bool relabelled = menus->SubmenuAt(0)->FindItem("S) Store") != nullptr;
        window->Unlock();
        return relabelled;
    }));
    rest_on(window, onSave);
    EXPECT_TRUE(eventually([] { return test::walk::open_tip_text() == " Store "; })) << test::walk::open_tip_text();
    rest_on(window, away);
    EXPECT_TRUE(eventually([] { return harness::find_window(kTipWindow) == nullptr; }));
}

TEST(MainWindowToolBar, ThePreferenceHidesAndShowsTheBarAndTheNextStartKeepsIt)
{
    auto toggle_in_preferences = [](BWindow* window) {
        harness::press_key(window, 'p', B_COMMAND_KEY);
        BWindow* prefs = harness::find_window("Preferences", 3000000);
        ASSERT_NE(prefs, nullptr);
        ASSERT_EQ(harness::wait_for_idle(), B_OK);
        // The click on ToolBar flips the setting and the one on OK applies it, so each call turns
        // the bar from shown to hidden or back.
        for (const char* name : {"ToolBar", "OK"}) {
            BView* control = harness::find_view(prefs, name);
            ASSERT_NE(control, nullptr) << name;
            harness::click(prefs, centre(control->Frame()));
            ASSERT_EQ(harness::wait_for_idle(), B_OK);
        }
    };
    {
        // The displayer add-on is needed for the preferences window: with the editor alone Ctrl+P
        // brings up an alert.
        RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
        BWindow* window = harness::find_window(kNewTitle, 5000000);
        ASSERT_NE(window, nullptr);
        toggle_in_preferences(window);
        Seen hidden = look_at(window);
        EXPECT_FALSE(hidden.toolBarShown);
        EXPECT_EQ(hidden.editorTop, hidden.menuBarBottom + 1);
        toggle_in_preferences(window);
        Seen shown = look_at(window);
        EXPECT_TRUE(shown.toolBarShown);
        EXPECT_EQ(shown.editorTop, shown.toolBarBottom + 1);
        // The third change leaves the bar hidden, which is what the second host, started after the
        // first has been destroyed, has to find.
        toggle_in_preferences(window);
        EXPECT_FALSE(look_at(window).toolBarShown);
    }
    {
        RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
        BWindow* window = harness::find_window(kNewTitle, 5000000);
        ASSERT_NE(window, nullptr);
        Seen seen = look_at(window);
        EXPECT_FALSE(seen.toolBarShown) << "the window opens without the bar";
        EXPECT_EQ(seen.editorTop, seen.menuBarBottom + 1);
    }
    // The tests of one run share a home: the next one starts with the bar.
    fs::remove(test::temp_root() + "/config/TOVALI/Shared/VorlaneShared_Prefs.arc");
}

TEST(MainWindowToolBar, TheBarIsDrawnFlatOrRaisedAsAnotherApplicationOfTheMakerSets)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    std::optional<Button> save = find_button(look_at(window), "TBSave");
    ASSERT_TRUE(save);
    BPoint corner = save->frame.LeftTop();
    EXPECT_EQ(harness::pixel_at(window, corner), make_color(216, 216, 216)) << "flat at first";

    // Plays the other application inside the test process, under a signature of its own. A value
    // is set first and then announced to the editor by BroadcastChange.
    tovali::TInterAppPrefs other;
    other.SetAppSignatureRef("application/x-vnd.other-maker-app");
    other.AddItem(new tovali::TIAPItemFlatToolBar);
    // Raised comes first because the bar starts flat, so both rounds have to change something and
    // the bar ends as it began. The corner pixel tells them apart: white on the raised edge, gray
    // 216 when flat.
    for (bool flat : {false, true}) {
        ASSERT_EQ(other.SetBool("FlatToolBar", flat), B_OK);
        ASSERT_EQ(other.BroadcastChange("FlatToolBar"), B_OK);
        rgb_color expected = flat ? make_color(216, 216, 216) : make_color(255, 255, 255);
        EXPECT_TRUE(eventually([&] {
            harness::wait_for_idle();
            return harness::pixel_at(window, corner) == expected;
        })) << (flat ? "flat" : "raised");
    }
}

TEST(MainWindowToolBar, ButtonsWhosePicturesCannotBeReadStillWork)
{
    // The add-on's pictures damaged: every PNG signature in the file blanked.
    std::string addOn = private_editor();
    std::string bytes;
    {
        std::ifstream in(addOn, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    int blanked = 0;
    for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at)) {
        // The replacement is as long as the signature, so offsets in the add-on file stay as they
        // were. The search goes on from the same place, where the zeros no longer match.
        bytes.replace(at, signature.size(), std::string(signature.size(), '\0'));
        blanked++;
    }
    // Ten pictures, each at the usual size and at twice it.
    ASSERT_EQ(blanked, 20);
    std::ofstream(addOn, std::ios::binary | std::ios::trunc) << bytes;

    RunningHost host({{}, {addOn}, false});
    BWindow* window = harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    Seen seen = look_at(window);
    std::optional<Button> freeEdit = find_button(seen, "TBFreeEditMode");
    ASSERT_TRUE(freeEdit);
    EXPECT_EQ(freeEdit->frame.Width(), 21);
    EXPECT_EQ(coloured_pixels(picture_at(window, *freeEdit)), 0) << "no picture is drawn";
    click_button(window, "TBFreeEditMode");
    seen = look_at(window);
    EXPECT_EQ(pushed(seen), "TBFreeEditMode");
    EXPECT_EQ(seen.markedMode, "E) Edit Freely");
}

TEST(MainWindowToolBar, AnotherAcceleratorFormatRelabelsTheMenusAndLeavesTheBar)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    tovali::TInterAppPrefs other;
    other.SetAppSignatureRef("application/x-vnd.other-maker-app");
    other.AddItem(new tovali::TIAPItemAccKeyFormat);
    // In a format the letter a stands for the menu's own accelerator, so "a - " turns File into "F
    // - File"; an empty format leaves the bare title.
    struct Case {
        const char* format;
        std::vector<std::string> titles;
    } cases[] = {
        {"", {"File", "Edit", "Mode", "Playback", "Tools", "Help"}},
        {"a - ", {"F - File", "E - Edit", "M - Mode", "P - Playback", "T - Tools", "H - Help"}},
        // Back to the default, which the tests after this one expect.
        {"a) ", {"F) File", "E) Edit", "M) Mode", "P) Playback", "T) Tools", "H) Help"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(other.SetString("AccKeyFormat", c.format), B_OK);
        ASSERT_EQ(other.BroadcastChange("AccKeyFormat"), B_OK);
        EXPECT_TRUE(eventually([&] { return test::walk::look_at(window).menus == c.titles; })) << "\"" << c.format << "\"";
    }
    Seen seen = look_at(window);
    EXPECT_EQ(seen.buttons.size(), 14u);
    EXPECT_EQ(pushed(seen), "TBTagInputExtMode") << "the bar keeps its pushed button";
}
