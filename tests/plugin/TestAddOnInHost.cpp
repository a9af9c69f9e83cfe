/*
 * Loads the real editor and displayer add-ons into a running host and checks their start,
 * connection, language reloading, settings and unloading from outside. Work on the host's plug-in
 * list goes through OnAppThread, while the add-ons' own state is reached by thread name, by
 * scripting messages or through globals looked up in the loaded image. The managers act in threads
 * of their own, so results are compared after waiting for idle or by polling with eventually.
 * Files that must influence loading are written before the add-on is loaded.
 */
#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <storage/Entry.h>
#include <storage/Image.h>
#include <support/List.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "framework/LLT.h"
#include "host/OrbeatApplication.h"
#include "hostapi/GeneralPlugin.h"
#include "host/RunningHost.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"

using test::eventually;
using test::RunningHost;
namespace fs = std::filesystem;

namespace {

constexpr const char* kEditorManager = "VorlaneE Communication Manager";
constexpr const char* kDisplayerManager = "VorlaneD Communication Manager";

// Finds the looper by comparing thread ids, because the name belongs to the looper's thread.
// LooperAt returns null past the last index, which ends the loop; a name that matches no looper of
// this application gives null.
BLooper* manager_looper(const char* name)
{
    thread_id thread = find_thread(name);
    for (int32 i = 0; BLooper* looper = be_app->LooperAt(i); i++) {
        if (looper->Thread() == thread)
            return looper;
    }
    return nullptr;
}

// Without a running displayer this is an invalid messenger, on which SendMessage fails, so callers
// need no null check of their own.
BMessenger displayer_manager()
{
    BLooper* looper = manager_looper(kDisplayerManager);
    return looper != nullptr ? BMessenger(looper) : BMessenger();
}

// Asks the displayer by a scripting request how many preference requests it has counted. The
// result stays -1 when no displayer answers within the three-second timeouts, so 0 means that the
// displayer is up and has had no request, not that it is absent.
int32 displayer_pref_requests()
{
    BMessage request(B_GET_PROPERTY), reply;
    request.AddSpecifier("PrefRequests");
    int32 count = -1;
    if (displayer_manager().SendMessage(&request, &reply, 3000000, 3000000) == B_OK)
        reply.FindInt32("result", &count);
    return count;
}

// What the host holds of itself, to see that an unloaded add-on left nothing.
struct HostCensus {
    int32 loopers = 0;
    int32 filters = 0;
    bool operator==(const HostCensus&) const = default;
};

// Counts on the application thread, where the host loads and unloads add-ons. The result is filled
// through a reference, so this relies on OnAppThread returning after the function has run.
HostCensus census(RunningHost& host)
{
    HostCensus counted;
    host.OnAppThread([&] {
        counted.loopers = be_app->CountLoopers();
        BList* filters = be_app->CommonFilterList();
        // The application has no filter list until a common filter is added, so a null list counts
        // as zero.
        counted.filters = filters != nullptr ? filters->CountItems() : 0;
    });
    return counted;
}

// A global of a loaded add-on, read through its image.
template <typename T>
T* addon_global(RunningHost& host, int32 index, const char* name)
{
    int32 image = -1;
    host.OnAppThread([&] { image = host.App()->Plugins().ImageAt(index); });
    void* location = nullptr;
    // The symbol's address is that of the pointer variable, not of the object. One dereference
    // gives the object it points to at this moment; a pointer kept by the caller does not follow a
    // later replacement. Null also results when the image has no such symbol.
    if (get_image_symbol(image, name, B_SYMBOL_TYPE_DATA, &location) != B_OK)
        return nullptr;
    return *static_cast<T**>(location);
}

void unload_all(RunningHost& host)
{
    host.OnAppThread([&] { host.App()->Plugins().UnloadAll(); });
}

} // namespace

TEST(AddOnInHost, StartsItsManagerAndLeavesNothingBehindWhenUnloaded)
{
    RunningHost bare({{}, {}, false});
    HostCensus before = census(bare);
    // find_thread returns a negative error code for an unknown name, so below zero means that the
    // manager is not running and zero or more that it is.
    EXPECT_LT(find_thread(kEditorManager), 0);
    bare.OnAppThread([&] { EXPECT_TRUE(bare.App()->Plugins().Load(test::editor_addon())); });
    EXPECT_GE(find_thread(kEditorManager), 0);
    // Init opens the main window, whose editor view runs the player client's
    // mailbox: the manager, the window and the mailbox are the add-on's loopers.
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    HostCensus running = census(bare);
    EXPECT_EQ(running.filters, before.filters + 1);
    EXPECT_EQ(running.loopers, before.loopers + 3);
    bare.OnAppThread([&] {
        EXPECT_EQ(bare.App()->Plugins().NameAt(0), "Vorlane Editor");
        EXPECT_EQ(bare.App()->Plugins().PluginAt(0)->GetFlags(), 0u);
    });

    unload_all(bare);
    EXPECT_LT(find_thread(kEditorManager), 0);
    // Comparing the whole census with the one taken before loading catches a looper or filter that
    // outlives the add-on, as either could still call into code that has been unmapped.
    EXPECT_EQ(census(bare), before);
#if !defined(__SANITIZE_THREAD__)
    // (The thread sanitizer keeps closed libraries mapped.)
    int32 cookie = 0;
    image_info info;
    // The cookie carries the position between calls and must start at 0; the loop ends when no
    // image is left. No remaining image may have the editor's library in its path.
    while (get_next_image_info(0, &cookie, &info) == B_OK)
        EXPECT_EQ(std::string(info.name).find("gen_VorlaneE"), std::string::npos);
#endif
}

TEST(AddOnInHost, ConnectsToTheDisplayerInEitherLoadOrder)
{
    // Each pass starts a fresh host, so the displayer's request count begins again at zero and the
    // second order can't profit from a connection made in the first.
    for (bool editorFirst : {true, false}) {
        std::vector<std::string> order = {test::editor_addon(), test::displayer_addon()};
        if (!editorFirst)
            std::swap(order[0], order[1]);
        RunningHost host({{}, order, false});
        // Plug-in indexes follow the load order: the editor is 0 when it comes first and 1 after
        // the swap.
        int32 editor = editorFirst ? 0 : 1;
        // The host loads its add-ons once its window is up.
        ASSERT_TRUE(eventually([] { return displayer_pref_requests() == 0; }));
        host.OnAppThread([&] { host.App()->Plugins().Prefs(editor); });
        EXPECT_TRUE(eventually([] { return displayer_pref_requests() == 1; }))
            << "editor first: " << editorFirst;
        // Prefs(true) asks for nothing.
        host.OnAppThread([&] { host.App()->Plugins().PluginAt(editor)->Prefs(true); });
        ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
        // The count still being 1 shows that Prefs(true) sent no request. Waiting for idle first
        // matters, since a request still under way would be missed.
        EXPECT_EQ(displayer_pref_requests(), 1);
    }
}

TEST(AddOnInHost, PreferencesWithoutTheDisplayerShowTheWarningWithTheHint)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    // The warning is looked for and answered after this call returns, so Prefs must not hold the
    // application thread until the user answers.
    host.OnAppThread([&] { host.App()->Plugins().Prefs(0); });
    BAlert* alert = kit::harness::find_alert();
    ASSERT_NE(alert, nullptr);
    std::string shown = alert->Text();
    EXPECT_EQ(shown, "★ Vorlane Editor ★\n\nCannot show the preferences window.\n\nThe "
                     "preferences are set in Vorlane Displayer.\nPlease add Vorlane Displayer "
                     "to the player as well.");
    EXPECT_EQ(alert->CountButtons(), 1);
    EXPECT_EQ(kit::harness::answer_alert('u'), B_OK);
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    EXPECT_EQ(kit::harness::find_alert(200000), nullptr);
}

TEST(AddOnInHost, DisplayerNoticesReachTheEditorAfterTheSharedFileIsWritten)
{
    // The displayer is loaded first here, which makes the editor index 1 in the lookup of its
    // preferences below.
    RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
    TPref* editorPrefs = addon_global<TPref>(host, 1, "gPref");
    ASSERT_NE(editorPrefs, nullptr);
    // The tool bar must start out shown, or the change to false further down would prove nothing.
    ASSERT_TRUE(editorPrefs->showToolBar);

    BMessage change('Dntc'), reply;
    change.AddInt32("notice", 'Splc');
    change.AddBool("STlB", false);
    // Sent with a reply, so the displayer has handled the change and reported its error code
    // before the test goes on. The editor hears of it separately, hence the wait for idle before
    // its preferences are read.
    ASSERT_EQ(displayer_manager().SendMessage(&change, &reply, 3000000, 3000000), B_OK);
    int32 error = -1;
    EXPECT_EQ(reply.FindInt32("error", &error), B_OK);
    EXPECT_EQ(error, B_OK);
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    EXPECT_FALSE(editorPrefs->showToolBar);
    EXPECT_TRUE(fs::exists(test::temp_root() + "/config/TOVALI/Shared/VorlaneShared_Prefs.arc"));
}

namespace {

// A copy of the editor add-on with a language folder of its own, so that a test
// may edit the language file.
std::string private_editor(const std::string& caption)
{
    // The add-on is copied beside its own Language folder, and the returned path is the one to
    // load. Callers find the language file through the parent of that path.
    std::string folder = test::temp_root() + "/addon";
    fs::create_directories(folder + "/Language");
    fs::copy_file(test::editor_addon(), folder + "/gen_VorlaneE.so",
        fs::copy_options::overwrite_existing);
    // The stream is a temporary, so it is closed and its text written out at the end of the
    // statement, before any host can read the file.
    std::ofstream(folder + "/Language/English.llt")
        << "[ Informations ]\nHeader = LLT File Format 100\nLanguage = English\n"
        << "[ Data ]\nAlert_Caption = " << caption << "\n";
    return folder + "/gen_VorlaneE.so";
}

// A null table gives an empty string, which differs from the "! ERROR !" that an existing table
// returns for a text it lacks.
std::string caption(TLLT* table)
{
    return table != nullptr ? table->Text("Alert_Caption") : "";
}

} // namespace

TEST(AddOnInHost, EditingTheCurrentLanguageFileReloadsItLive)
{
    std::string addOn = private_editor("First caption");
    RunningHost host({{}, {addOn}, false});
    TLLT** table = nullptr;
    int32 image = -1;
    host.OnAppThread([&] { image = host.App()->Plugins().ImageAt(0); });
    // Keeps the address of the add-on's pointer instead of its value, so that each read through
    // *table finds the current table even if a reload has put another object in place.
    ASSERT_EQ(get_image_symbol(image, "gLLT", B_SYMBOL_TYPE_DATA, (void**)&table), B_OK);
    // The table is read with the editor's manager locked, since that thread
    // reloads it.
    BLooper* manager = manager_looper(kEditorManager);
    ASSERT_NE(manager, nullptr);
    // Waits for idle before locking, so that reload messages already queued are handled first. If
    // the lock fails the text stays empty and the comparison fails instead of reading an
    // unprotected table.
    auto current = [&] {
        std::string text;
        kit::harness::wait_for_idle();
        if (manager->Lock()) {
            text = caption(*table);
            manager->Unlock();
        }
        return text;
    };
    EXPECT_EQ(current(), "First caption");

    std::ofstream(fs::path(addOn).parent_path() / "Language/English.llt", std::ios::trunc)
        << "[ Informations ]\nHeader = LLT File Format 100\n[ Data ]\nAlert_Caption = Second\n";
    EXPECT_TRUE(eventually([&] { return current() == "Second"; }));

    // A file that disappears is reported and leaves the texts in place.
    fs::remove(fs::path(addOn).parent_path() / "Language/English.llt");
    BAlert* alert = kit::harness::find_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(std::string(alert->Text()).find("Can't load language file:"), std::string::npos);
    EXPECT_EQ(kit::harness::answer_alert('u'), B_OK);
    // The caption is read again after the warning is answered: a failed load must not have
    // replaced or emptied the table.
    EXPECT_EQ(current(), "Second");
}

namespace {

// The header line differs from the "LLT File Format 100" of the mended text, and that makes the
// editor warn.
constexpr const char* kDamagedLanguage = "[ Informations ]\nHeader = not a language file\n";
constexpr const char* kMendedLanguage =
    "[ Informations ]\nHeader = LLT File Format 100\n[ Data ]\nAlert_Caption = Mended\n";

// The editor's texts, read with its manager locked, since that thread reloads them.
std::string current_caption(RunningHost& host)
{
    kit::harness::wait_for_idle();
    TLLT* table = addon_global<TLLT>(host, 0, "gLLT");
    BLooper* manager = manager_looper(kEditorManager);
    std::string text;
    if (manager != nullptr && manager->Lock()) {
        text = caption(table);
        manager->Unlock();
    }
    return text;
}

// The editor warns that it cannot read the language file; the file is mended
// while the warning shows, before the user answers it.
void mend_while_warned(const fs::path& language)
{
    // A fatal assertion returns from this helper alone, not from the calling test. It then leaves
    // the file damaged, and the caller's wait for "Mended" fails as well.
    ASSERT_NE(kit::harness::find_alert(), nullptr);
    // Must come before the answer: the tests ask whether a change made while the warning is open
    // is still noticed afterwards.
    std::ofstream(language, std::ios::trunc) << kMendedLanguage;
    EXPECT_EQ(kit::harness::answer_alert('u'), B_OK);
}

} // namespace

TEST(AddOnInHost, ALanguageFileMendedWhileItIsReadAtStartIsLoaded)
{
    // The caption is never expected to show, because the file is overwritten with damaged text
    // before the host starts.
    std::string addOn = private_editor("unused");
    fs::path language = fs::path(addOn).parent_path() / "Language/English.llt";
    std::ofstream(language, std::ios::trunc) << kDamagedLanguage;
    RunningHost host({{}, {addOn}, false});
    mend_while_warned(language);
    EXPECT_TRUE(eventually([&] { return current_caption(host) == "Mended"; }));
}

TEST(AddOnInHost, ALanguageFileMendedWhileItIsReadAfterAChoiceIsLoaded)
{
    std::string addOn = private_editor("First caption");
    // The damaged file lies beside an intact English.llt, so the add-on starts without a warning
    // and the first one comes from the choice below.
    fs::path language = fs::path(addOn).parent_path() / "Language/Other.llt";
    std::ofstream(language) << kDamagedLanguage;
    RunningHost host({{}, {addOn}, false});
    ASSERT_EQ(current_caption(host), "First caption");
    // The notice the sibling sends when the user chooses another language.
    BMessage chosen(kMsgLanguageChanged);
    // Names the file by its leaf alone; the file itself lies in the add-on's Language folder.
    chosen.AddString("LLTF", "Other.llt");
    ASSERT_EQ(BMessenger(manager_looper(kEditorManager)).SendMessage(&chosen), B_OK);
    mend_while_warned(language);
    EXPECT_TRUE(eventually([&] { return current_caption(host) == "Mended"; }));
}

TEST(AddOnInHost, MissingLanguageFileWarnsOnceAndRunsWithAnEmptyTable)
{
    std::string addOn = private_editor("unused");
    fs::remove(fs::path(addOn).parent_path() / "Language/English.llt");
    RunningHost host({{}, {addOn}, false});
    // The host's thread waits in the add-on's start until the user answers.
    BAlert* alert = kit::harness::find_alert();
    ASSERT_NE(alert, nullptr);
    std::string folder = fs::path(addOn).parent_path().string();
    EXPECT_EQ(std::string(alert->Text()),
        "* Vorlane Editor *\n\nCan't load language file:\n" + folder + "/Language/English.llt");
    EXPECT_EQ(kit::harness::answer_alert('u'), B_OK);
    // The table exists although its file could not be loaded, and looking up a caption in it
    // yields the error text instead of failing.
    TLLT* table = addon_global<TLLT>(host, 0, "gLLT");
    EXPECT_EQ(caption(table), "! ERROR !");
    EXPECT_GE(find_thread(kEditorManager), 0);
    // Gives a second warning time to appear, so that a repeated attempt to load the file would be
    // noticed.
    EXPECT_EQ(kit::harness::find_alert(300000), nullptr);
}

TEST(AddOnInHost, FourModifiersHeldSkipSettingsAtLoadAndTheSaveAtUnload)
{
    // Saved settings that choose the built-in language.
    TPref saved;
    // An empty name can be told from the default, which contains "English.llt". The name found
    // after loading therefore shows whether the saved settings were read.
    saved.langFile.clear();
    std::string shared = test::temp_root() + "/config/TOVALI/Shared";
    fs::create_directories(shared);
    ASSERT_TRUE(saved.Save(BEntry((shared + "/VorlaneShared_Prefs.arc").c_str())));
    std::string exitState = test::temp_root() + "/config/TOVALI/VorlaneE/VorlaneE_ExitStates.arc";

    RunningHost host({{}, {}, false});
    // The mask has four bits set (0x40, 0x04, 0x02 and 0x01). It stays in force until after the
    // unload, because the modifiers matter at both moments.
    kit::harness::set_modifiers(0x47);
    host.OnAppThread([&] { host.App()->Plugins().Load(test::editor_addon()); });
    TPref* prefs = addon_global<TPref>(host, 0, "gPref");
    ASSERT_NE(prefs, nullptr);
    EXPECT_NE(prefs->langFile.find("English.llt"), std::string::npos) << prefs->langFile;
    unload_all(host);
    // Checked before the second round, whose normal unload creates this very file.
    EXPECT_FALSE(fs::exists(exitState));

    kit::harness::set_modifiers(0);
    host.OnAppThread([&] { host.App()->Plugins().Load(test::editor_addon()); });
    // The pointer must be looked up again: the one from the first round belongs to an add-on that
    // has been unloaded.
    prefs = addon_global<TPref>(host, 0, "gPref");
    EXPECT_EQ(prefs->langFile, "");
    unload_all(host);
    EXPECT_TRUE(fs::exists(exitState));
}
