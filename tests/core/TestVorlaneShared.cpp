/*
 * Checks load_global and save_exit_state against real files under the temporary configuration
 * folder. The functions work on the global record pointers, which the fixture aims at its own
 * members for each test; a test that loads into a fresh record moves gExitState first. The
 * modifier keys are set by hand, since holding all four turns both functions off. Files outlive
 * the single test, as the folder belongs to the whole process.
 */
#include "core/VorlaneShared.h"

#include <app/Message.h>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <iterator>
#include <memory>
#include <sys/stat.h>

#include "common/TempHome.h"
#include "core/ExitState.h"
#include "core/Pref.h"

namespace {

// TempHome points XDG_CONFIG_HOME at this "config" folder, so the paths here and those of the
// tested code meet.
std::string settings_path(const std::string& relative)
{
    return test::temp_root() + "/config/TOVALI/" + relative;
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the flattened message as the whole file; the temporary stream closes at the end of the
// statement, so the bytes are there for the next read.
void write_archive(const std::string& path, const BMessage& message)
{
    std::string flat(size_t(message.FlattenedSize()), '\0');
    ASSERT_EQ(message.Flatten(flat.data(), flat.size()), B_OK);
    std::ofstream(path, std::ios::binary) << flat;
}

// The two records the plug-in object would own, installed for one test, with the
// modifier keys under the test's control.
class Globals : public testing::Test {
protected:
    void SetUp() override
    {
        gPref = &fPref;
        gExitState = &fExitState;
        kit::harness::set_modifiers(0);
    }
    void TearDown() override
    {
        // The modifiers are cleared again so that a test which held them does not switch off
        // loading in the next one.
        kit::harness::set_modifiers(0);
        gPref = nullptr;
        gExitState = nullptr;
    }

    void HoldAllFour()
    {
        kit::harness::set_modifiers(B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY);
    }

    TPref fPref;
    TExitState fExitState;
};

// This test stands first in the fixture because later ones save into the same folder, and
// load_global would then find their files.
TEST_F(Globals, WithoutFilesEverythingKeepsItsDefaults)
{
    EXPECT_FALSE(load_global("VorlaneE", "VorlaneE_ExitStates.arc"));
    EXPECT_EQ(fExitState.windowFrame, BRect(5, 24, 400, 200));
    EXPECT_EQ(fExitState.mode, 0);
    EXPECT_EQ(fExitState.filePanelFolder, std::string(std::getenv("HOME")));
    EXPECT_EQ(fPref.langFile, "English.llt");
    EXPECT_TRUE(fPref.showToolBar);
    EXPECT_EQ(fPref.backgroundColor.red, 0);
    EXPECT_EQ(fPref.lyricsColor.red, 255);
    struct stat info;
    // Even a load that finds nothing leaves both folders behind.
    EXPECT_EQ(stat(settings_path("VorlaneE").c_str(), &info), 0);
    EXPECT_EQ(stat(settings_path("Shared").c_str(), &info), 0);
}

TEST_F(Globals, SavedExitStateLoadsBackWithTheSharedPrefs)
{
    fExitState.mode = 2;
    fExitState.filePanelFolder = "/music";
    fExitState.windowFrame = BRect(10, 20, 300, 400);
    ASSERT_TRUE(save_exit_state("VorlaneE", "VorlaneE_ExitStates.arc"));

    // The preferences are written by hand from a separate record, so fPref still has its defaults
    // and can get the new language only from the file.
    TPref shared;
    shared.langFile = "Japanese.llt";
    BMessage archive;
    shared.Archive(&archive);
    // The result is ignored, since the folder may already exist.
    mkdir(settings_path("Shared").c_str(), 0777);
    write_archive(settings_path("Shared/VorlaneShared_Prefs.arc"), archive);

    // Loading into a new record shows that the values come from the file and not from memory;
    // TearDown clears the pointer afterwards.
    TExitState fresh;
    gExitState = &fresh;
    EXPECT_TRUE(load_global("VorlaneE", "VorlaneE_ExitStates.arc"));
    EXPECT_EQ(fresh.mode, 2);
    EXPECT_EQ(fresh.filePanelFolder, "/music");
    EXPECT_EQ(fresh.windowFrame, BRect(10, 20, 300, 400));
    EXPECT_EQ(fPref.langFile, "Japanese.llt");
}

TEST_F(Globals, HoldingTheFourModifiersSkipsLoadingAndSaving)
{
    fExitState.mode = 1;
    // Saved without modifiers first, so there is a file that the skipped save could overwrite and
    // the skipped load could read.
    ASSERT_TRUE(save_exit_state("VorlaneE", "VorlaneE_ExitStates.arc"));
    const std::string path = settings_path("VorlaneE/VorlaneE_ExitStates.arc");
    const std::string before = file_bytes(path);

    HoldAllFour();
    fExitState.mode = 2;
    EXPECT_FALSE(save_exit_state("VorlaneE", "VorlaneE_ExitStates.arc"));
    // The bytes must still be those of mode 1, although the record now says 2.
    EXPECT_EQ(file_bytes(path), before);

    TExitState fresh;
    gExitState = &fresh;
    EXPECT_FALSE(load_global("VorlaneE", "VorlaneE_ExitStates.arc"));
    EXPECT_EQ(fresh.mode, 0);
}

// The skip needs the full set: with the option key missing, saving works as usual.
TEST_F(Globals, ThreeOfTheFourModifiersDoNotSkip)
{
    kit::harness::set_modifiers(B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_TRUE(save_exit_state("VorlaneE", "VorlaneE_ExitStates.arc"));
}

TEST_F(Globals, ADamagedExitStateFileLeavesTheDefaults)
{
    fExitState.mode = 2;
    ASSERT_TRUE(save_exit_state("VorlaneE", "VorlaneE_ExitStates.arc"));
    const std::string path = settings_path("VorlaneE/VorlaneE_ExitStates.arc");
    std::string bytes = file_bytes(path);
    // Cuts the last three bytes off. The content was read into memory before, because opening the
    // stream empties the file.
    std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() - 3);

    TExitState fresh;
    gExitState = &fresh;
    EXPECT_FALSE(load_global("VorlaneE", "VorlaneE_ExitStates.arc"));
    // Mode 2 stood in the file, so 0 shows that nothing of the damaged archive was taken over.
    EXPECT_EQ(fresh.mode, 0);
}

} // namespace
