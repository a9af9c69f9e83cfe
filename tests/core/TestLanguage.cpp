/*
 * Checks which language file load_language picks when prefs.langFile holds a full path or a bare
 * name. Two files share one name but carry different captions, so the loaded text itself tells
 * which was read.
 */
#include "core/Language.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "common/TempHome.h"
#include "framework/LLT.h"
#include "core/AppPrivacy.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"

namespace fs = std::filesystem;

namespace {

// The caption is the only part that differs between the files; parent folders are made first
// because ofstream creates none.
void write_language(const fs::path& file, const char* caption)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[ Informations ]\nHeader = LLT File Format 100\n[ Data ]\nAlert_Caption = "
                        << caption << "\n";
}

} // namespace

// However the language file is named, it is read by its name from the folder
// "Language" beside the add-on, and that full path is what is remembered.
TEST(Language, TheFileIsReadByItsNameFromTheFolderBesideTheAddOn)
{
    fs::path root = test::temp_root();
    fs::path beside = root / "addon/Language/Mine.llt";
    write_language(beside, "Beside");
    write_language(root / "elsewhere/Mine.llt", "Elsewhere");
    // Only the folder part of this path matters to the test; no add-on file is created there.
    std::string addOn = (root / "addon/gen_VorlaneE.so").string();

    for (std::string named : {(root / "elsewhere/Mine.llt").string(), std::string("Mine.llt")}) {
        SCOPED_TRACE(named);
        TPref prefs;
        TLLT table;
        TAppPrivacy privacy;
        gPref = &prefs;
        gLLT = &table;
        gAppPrivacy = &privacy;
        prefs.langFile = named;
        EXPECT_TRUE(load_language(addOn.c_str()));
        EXPECT_STREQ(table.Text("Alert_Caption"), "Beside");
        EXPECT_EQ(prefs.langFile, beside.string());
        EXPECT_EQ(privacy.LanguagePath(), beside.string());
        EXPECT_FALSE(privacy.ShouldBeLanguageChanged());
        // The globals point at locals of this loop pass, so they are cleared before those go out
        // of scope.
        gPref = nullptr;
        gLLT = nullptr;
        gAppPrivacy = nullptr;
    }
}
