/*
 * Checks how a folder is read and how names are ordered, displayed and matched by prefix. The
 * reading tests build real folders in the temporary home, and names() flattens the entries, with a
 * slash after each folder, so that name, kind and order are compared at once. The name functions
 * are tested on plain strings without files. The check of an unreadable folder moves to a child
 * process when the tests run as the superuser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <tracker/private/FolderListing.h>

#include <grp.h>

#include "common/ChildProcess.h"
#include "common/TempHome.h"

using kit::PanelEntry;

namespace {

std::string make_folder(const std::string& name)
{
    std::string path = test::temp_root() + "/" + name;
    mkdir(path.c_str(), 0755);
    return path;
}

void touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

// 0 when the folder reads as refused and empty, else the number of the wrong answer.
int check_unreadable(const std::string& folder)
{
    // The stale entry shows that a failed read clears the list instead of leaving old content in
    // it.
    std::vector<PanelEntry> entries{{"stale", false}};
    if (kit::read_folder(folder, &entries) != B_PERMISSION_DENIED)
        return 1;
    return entries.empty() ? 0 : 2;
}

// The superuser reads every folder, so the check runs as "nobody".
test::ChildRegistration sAsNobody("unreadable-as-nobody", [](int argc, char** argv) {
    // Order matters: once setuid() has given up the superuser's rights, the groups can no longer
    // be changed. The answer 100 keeps a failed setup apart from the answers 1 and 2 of the check.
    if (argc != 1 || setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        return 100;
    return check_unreadable(argv[0]);
});

std::vector<std::string> names(const std::vector<PanelEntry>& entries)
{
    std::vector<std::string> out;
    for (const PanelEntry& entry : entries)
        out.push_back(entry.name + (entry.isFolder ? "/" : ""));
    return out;
}

} // namespace

TEST(FolderListing, FoldersFirstHiddenLeftOutNamesInPanelOrder)
{
    std::string folder = make_folder("listing");
    for (const char* file : {"b.lrc", "B2.lrc", "a.lrc", "Élan.lrc", "歌.lrc", "あ.lrc", ".hidden",
             "Zed", "\xff\xfe.lrc"})
        touch(folder + "/" + file);
    mkdir((folder + "/zeta").c_str(), 0755);
    mkdir((folder + "/Alpha").c_str(), 0755);
    mkdir((folder + "/.config").c_str(), 0755);
    // A link to a folder must be listed among the folders, under the link's own name.
    symlink((folder + "/zeta").c_str(), (folder + "/link to zeta").c_str());

    std::vector<PanelEntry> entries;
    ASSERT_EQ(kit::read_folder(folder, &entries), B_OK);
    // "b.lrc" comes before "B2.lrc" because case is folded and '.' sorts before '2'. Kana precede
    // kanji, and the name that is not UTF-8 comes last.
    EXPECT_EQ(names(entries), (std::vector<std::string>{"Alpha/", "link to zeta/", "zeta/", "a.lrc",
                                  "b.lrc", "B2.lrc", "Zed", "Élan.lrc", "あ.lrc", "歌.lrc",
                                  "\xff\xfe.lrc"}));
}

TEST(FolderListing, OrderFoldsLatinCaseOnly)
{
    // "Apple" and "apple" are equal once folded, so the capital decides. Accents are not folded
    // away: "ábaco" follows "Zebra", though É and é count as the same letter.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"apple", "Banana"}, {"Apple", "apple"}, {"ab", "abc"}, {"Zebra", "ábaco"},
        {"élan", "Émile"}, {"ŁUK", "łza"}, {"z", "あ"}, {"ア", "亜"}, {"漢字", "\xc3"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(kit::panel_name_less(c.before, c.after)) << c.before << " < " << c.after;
        EXPECT_FALSE(kit::panel_name_less(c.after, c.before)) << c.after << " > " << c.before;
    }
    // A name must not be less than itself, as sorting needs a strict order.
    EXPECT_FALSE(kit::panel_name_less("same", "same"));
}

TEST(FolderListing, MissingAndUnreadableFoldersGiveNoEntries)
{
    std::vector<PanelEntry> entries{{"stale", false}};
    EXPECT_EQ(kit::read_folder(test::temp_root() + "/nowhere", &entries), B_ENTRY_NOT_FOUND);
    EXPECT_TRUE(entries.empty());

    std::string locked = make_folder("locked");
    touch(locked + "/secret");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(check_unreadable(locked), 0);
    } else {
        // The child must be able to pass through the parent folder, so that the refusal comes from
        // the locked folder itself.
        ASSERT_EQ(chmod(test::temp_root().c_str(), 0755), 0);
        pid_t child = test::start_child("unreadable-as-nobody", {locked});
        ASSERT_GT(child, 0);
        EXPECT_EQ(test::wait_child(child), 0);
    }
    // Gives access back so that the folder can be read and removed later.
    chmod(locked.c_str(), 0755);
}

TEST(FolderListing, NamesThatAreNotUtf8ShowWithAReplacementMark)
{
    EXPECT_EQ(kit::displayable_name("plain 歌.lrc"), "plain 歌.lrc");
    // The literal is split because 'b' would otherwise be read as another digit of the hex escape.
    EXPECT_EQ(kit::displayable_name("a\xff" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(kit::displayable_name("\x82\xa0.txt"), "\xEF\xBF\xBD\xEF\xBF\xBD.txt");
    // A three-byte character cut after two bytes gives one mark for each byte, not one for the
    // whole.
    EXPECT_EQ(kit::displayable_name("cut\xe6\xad"), "cut\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(FolderListing, PrefixesMatchWithLatinCaseFolded)
{
    // An empty prefix matches a name, a dot stands only for itself, and bytes that are not UTF-8
    // match their equals.
    struct Case {
        const char* name;
        const char* prefix;
        bool starts;
    } cases[] = {
        {"Apple.lrc", "ap", true}, {"élan", "ÉL", true}, {"歌詞.lrc", "歌", true}, {"ab", "abc", false},
        {"notes", "", true}, {"\xff" "x", "\xff", true}, {"bee", "be.", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit::panel_name_starts_with(c.name, c.prefix), c.starts) << c.name << " / " << c.prefix;
}
