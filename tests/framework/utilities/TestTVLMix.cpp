/*
 * Checks how file names are resolved against three kinds of base folder, how a save request
 * becomes an entry_ref, and how a ref turns back into a path. The tests work on real folders,
 * mostly under the temporary home, because what counts is also which folders a call creates and
 * which it leaves alone.
 */
#include "framework/TVLMix.h"

#include <app/Message.h>
#include <fstream>
#include <gtest/gtest.h>
#include <storage/Entry.h>
#include <storage/EntryRef.h>
#include <storage/Path.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/TempHome.h"

namespace {

std::string path_of(const BEntry& entry)
{
    BPath path;
    entry.GetPath(&path);
    // Path() is null when the entry gave no path, and a std::string must not be built from null.
    return path.Path() != nullptr ? path.Path() : "";
}

bool is_folder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(GetEntry, SettingsBaseMakesTheMakersFoldersButNotTheFile)
{
    BEntry entry;
    ASSERT_TRUE(tovali::get_entry("VorlaneE_MRU.arc", &entry, tovali::BASE_DIR_SETTINGS,
        "VorlaneE"));
    const std::string folder = test::temp_root() + "/config/TOVALI/VorlaneE";
    EXPECT_TRUE(is_folder(folder));
    EXPECT_EQ(path_of(entry), folder + "/VorlaneE_MRU.arc");
    EXPECT_FALSE(entry.Exists());

    // Without a sub folder the file sits directly in the shared settings folder.
    ASSERT_TRUE(tovali::get_entry("top.arc", &entry, tovali::BASE_DIR_SETTINGS, nullptr));
    EXPECT_EQ(path_of(entry), test::temp_root() + "/config/TOVALI/top.arc");
}

TEST(GetEntry, AbsoluteNamesStandAndEmptyNamesFail)
{
    // An absolute name must win over every base and ignore the sub folder, while empty and null
    // names fail for all three.
    for (tovali::TBaseDir base :
        {tovali::BASE_DIR_GIVEN, tovali::BASE_DIR_APP, tovali::BASE_DIR_SETTINGS}) {
        BEntry entry;
        EXPECT_TRUE(tovali::get_entry("/tmp/absolute.arc", &entry, base, "ignored"));
        EXPECT_EQ(path_of(entry), "/tmp/absolute.arc");
        EXPECT_FALSE(tovali::get_entry("", &entry, base, "sub"));
        EXPECT_FALSE(tovali::get_entry(nullptr, &entry, base, "sub"));
    }
    // The settings base was among those tried, so this shows that neither an absolute nor a
    // refused name creates its folder.
    EXPECT_FALSE(is_folder(test::temp_root() + "/config/TOVALI"));
}

TEST(GetEntry, GivenBaseIsTheSubFolderItselfAndIsNotMade)
{
    const std::string folder = test::temp_root() + "/given";
    BEntry entry;
    EXPECT_FALSE(tovali::get_entry("file.txt", &entry, tovali::BASE_DIR_GIVEN, folder.c_str()));
    EXPECT_FALSE(is_folder(folder));

    // The relative folder below is resolved against the working directory. Once it exists the call
    // succeeds, and "given/../given" comes back collapsed to the plain folder.
    ASSERT_EQ(chdir(test::temp_root().c_str()), 0);
    mkdir("given", 0777);
    ASSERT_TRUE(tovali::get_entry("file.txt", &entry, tovali::BASE_DIR_GIVEN, "given/../given"));
    EXPECT_EQ(path_of(entry), folder + "/file.txt");
}

TEST(GetEntry, AppBaseIsBesideTheRunningProgram)
{
    BEntry entry;
    ASSERT_TRUE(tovali::get_entry("help.htm", &entry, tovali::BASE_DIR_APP, "Docs"));
    const std::string program = test::self_path();
    const std::string folder = program.substr(0, program.rfind('/')) + "/Docs";
    EXPECT_EQ(path_of(entry), folder + "/help.htm");
    EXPECT_TRUE(is_folder(folder));
    // This folder was made beside the test program, outside the temporary home, so the test
    // removes it itself.
    rmdir(folder.c_str());
}

TEST(GetSaveRef, NamesTheFileInTheChosenFolder)
{
    const std::string folder = test::temp_root() + "/songs";
    mkdir(folder.c_str(), 0777);
    entry_ref folderRef;
    ASSERT_EQ(BEntry(folder.c_str()).GetRef(&folderRef), B_OK);
    BMessage request('SAVE');
    request.AddRef("directory", &folderRef);
    request.AddString("name", "new.lrc");

    entry_ref ref;
    ASSERT_TRUE(tovali::get_save_ref(&request, &ref));
    EXPECT_STREQ(ref.name, "new.lrc");
    EXPECT_EQ(tovali::path_for_ref(ref), folder + "/new.lrc");

    BMessage incomplete('SAVE');
    incomplete.AddString("name", "new.lrc");
    // A recognisable value, to show that a request without a directory leaves the caller's ref
    // alone.
    entry_ref untouched(1, 2, "keep");
    EXPECT_FALSE(tovali::get_save_ref(&incomplete, &untouched));
    EXPECT_EQ(untouched, entry_ref(1, 2, "keep"));
}

TEST(PathForRef, DoesNotFollowLinks)
{
    const std::string target = test::temp_root() + "/target.txt";
    const std::string link = test::temp_root() + "/link.txt";
    std::ofstream(target) << "x";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    entry_ref ref;
    ASSERT_EQ(BEntry(link.c_str()).GetRef(&ref), B_OK);
    // The path must name the link itself; resolving it would give target.txt.
    EXPECT_EQ(tovali::path_for_ref(ref), link);
    EXPECT_EQ(tovali::path_for_ref(entry_ref()), "");
}

TEST(Abs, IsTheMagnitude)
{
    EXPECT_EQ(tovali::abs(-2.5), 2.5);
    EXPECT_EQ(tovali::abs(3.0), 3.0);
    EXPECT_EQ(tovali::abs(-0.0), 0.0);
}

} // namespace
