/*
 * Checks a bounded list of paths that keeps the newest at index 0: adding, removing, limiting, and
 * storing in a message and loading back. The helpers turn a list or an archive into a vector of
 * strings, so that order and content are compared together. The archive runs the opposite way to
 * the list, oldest first.
 */
#include "framework/MRUF.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::string> entries_of(const TMRUF& list)
{
    std::vector<std::string> entries;
    // Bounded by the count because MRUFAt gives null past the end, and a std::string cannot be
    // built from null.
    for (int32 i = 0; i < list.CountMRUFs(); i++)
        entries.push_back(list.MRUFAt(i));
    return entries;
}

// Built by appending: "/" + std::to_string(i) trips a false -Wrestrict in GCC 12.
std::string numbered_path(int number)
{
    std::string path = "/";
    path += std::to_string(number);
    return path;
}

// Reads until the first index that fails, so the values appear in the order in which they were
// stored.
std::vector<std::string> archived(const BMessage& archive)
{
    std::vector<std::string> values;
    const char* value = nullptr;
    for (int32 i = 0; archive.FindString("MRUF", i, &value) == B_OK; i++)
        values.push_back(value);
    return values;
}

TEST(MRUF, StartsWithItsDefaults)
{
    TMRUF list;
    EXPECT_FALSE(list.ShowSC());
    EXPECT_EQ(list.TgtBase(), 0);
    EXPECT_EQ(list.TriggerBase(), 0);
    // The overflow and loading tests below count on this limit without setting it.
    EXPECT_EQ(list.MaxMRUF(), 10);
    EXPECT_EQ(list.CountMRUFs(), 0);
    EXPECT_EQ(list.Separator(), "・");
    EXPECT_EQ(list.TgtHandler(), nullptr);
    EXPECT_EQ(list.TgtMenu(), nullptr);
    EXPECT_EQ(list.Message().what, uint32('_RRC'));
}

TEST(MRUF, AddingMovesAnExistingPathToTheFront)
{
    TMRUF list;
    for (const char* path : {"/A", "/B", "/C", "/A"})
        list.AddMRUF(path);
    // The list goes A, then B A, then C B A; adding /A again moves it up to give A C B, with no
    // second copy.
    EXPECT_EQ(entries_of(list), (std::vector<std::string>{"/A", "/C", "/B"}));
    EXPECT_EQ(list.FindMRUF("/C"), 1);
    // Paths are compared with regard to case.
    EXPECT_EQ(list.FindMRUF("/a"), -1);
}

TEST(MRUF, KeepsWithinItsBoundedMaximum)
{
    TMRUF list;
    for (int i = 0; i < 11; i++)
        list.AddMRUF(numbered_path(i).c_str());
    EXPECT_EQ(list.CountMRUFs(), 10);
    // Eleven paths, /0 to /10, go into ten places, so the oldest one drops out.
    EXPECT_EQ(list.FindMRUF("/0"), -1);
    EXPECT_STREQ(list.MRUFAt(0), "/10");

    // Limits are held between 1 and 20. Lowering the limit trims the list at once and keeps the
    // newest entry.
    list.SetMaxMRUF(0);
    EXPECT_EQ(list.MaxMRUF(), 1);
    EXPECT_EQ(entries_of(list), std::vector<std::string>{"/10"});
    list.SetMaxMRUF(50);
    EXPECT_EQ(list.MaxMRUF(), 20);
    for (int i = 0; i < 30; i++)
        list.AddMRUF(numbered_path(i).c_str());
    EXPECT_EQ(list.CountMRUFs(), 20);
}

TEST(MRUF, RemovesByIndexOrPath)
{
    TMRUF list;
    for (const char* path : {"/A", "/B", "/C"})
        list.AddMRUF(path);
    // int32 selects the overload that takes an index, a string the one that takes a path. With
    // three entries, 3 is just past the end.
    EXPECT_EQ(list.RemoveMRUF(int32(3)), std::nullopt);
    EXPECT_EQ(list.RemoveMRUF(int32(-1)), std::nullopt);
    EXPECT_EQ(list.RemoveMRUF("/X"), std::nullopt);
    EXPECT_EQ(list.CountMRUFs(), 3);
    // A removal returns the path it took out; /C was added last and so is at 0.
    EXPECT_EQ(list.RemoveMRUF(int32(0)), "/C");
    EXPECT_EQ(list.RemoveMRUF("/A"), "/A");
    EXPECT_EQ(entries_of(list), std::vector<std::string>{"/B"});
    EXPECT_EQ(list.MRUFAt(1), nullptr);
    list.ClearMRUF();
    EXPECT_EQ(list.CountMRUFs(), 0);
}

TEST(MRUF, ArchivesOldestFirstAndLoadsBackInOrder)
{
    TMRUF list;
    for (const char* path : {"/A", "/B", "/C", "/A"})
        list.AddMRUF(path);
    BMessage archive;
    ASSERT_TRUE(list.Archive(&archive));
    EXPECT_EQ(archived(archive), (std::vector<std::string>{"/B", "/C", "/A"}));

    TMRUF loaded;
    // This entry must be gone afterwards: loading replaces the list and does not merge into it.
    loaded.AddMRUF("/old");
    ASSERT_TRUE(loaded.Unarchive(archive));
    EXPECT_EQ(entries_of(loaded), (std::vector<std::string>{"/A", "/C", "/B"}));
}

TEST(MRUF, LoadingDropsDuplicatesAndTheExcess)
{
    BMessage archive;
    for (int i = 0; i < 15; i++)
        archive.AddString("MRUF", numbered_path(i % 12).c_str());
    TMRUF list;
    ASSERT_TRUE(list.Unarchive(archive));
    EXPECT_EQ(list.CountMRUFs(), 10);
    EXPECT_STREQ(list.MRUFAt(0), "/2");
    EXPECT_STREQ(list.MRUFAt(2), "/0");
    EXPECT_EQ(list.FindMRUF("/4"), -1);
}

TEST(MRUF, TakesOverTheMessageTemplate)
{
    TMRUF list;
    BMessage* message = new BMessage('open');
    message->AddInt32("tag", 7);
    // The list takes ownership of the message, so the test does not delete it.
    list.SetMessage(message);
    EXPECT_EQ(list.Message().what, uint32('open'));
    int32 tag = 0;
    EXPECT_EQ(list.Message().FindInt32("tag", &tag), B_OK);
    EXPECT_EQ(tag, 7);
}

} // namespace
