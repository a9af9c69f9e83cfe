/*
 * Tests the cache file of a song's peaks and onsets: the round trip through Write and Read, the
 * refusal of damaged or odd files, and the naming of the cache path. The small sample from
 * three_peaks serves both as the round trip's content and as the sound original that most damage
 * cases alter in one spot.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/TempHome.h"
#include "player/PeakFile.h"

namespace {

// Three peaks of 10 ms make 30 ms, so the onset at 29 is the last that fits; -127 and 127 are the
// outermost values a file may hold.
SongPeaks three_peaks()
{
    SongPeaks peaks;
    peaks.mins = {-3, -127, 0};
    peaks.maxs = {5, 127, 0};
    peaks.onsets = {0, 12, 29};
    return peaks;
}

// Writes the value lowest byte first over four existing bytes; the string is not extended.
void set32(std::string* bytes, size_t at, uint32 value)
{
    for (int i = 0; i < 4; i++)
        (*bytes)[at + size_t(i)] = char((value >> (8 * i)) & 0xff);
}

} // namespace

TEST(PeakFile, WritesAndReadsBackThePeaksAndOnsets)
{
    std::string path = test::temp_root() + "/cache/orbeat/peaks/a.peaks";
    ASSERT_TRUE(PeakFile::Write(path, three_peaks()));
    SongPeaks read;
    ASSERT_TRUE(PeakFile::Read(path, &read));
    EXPECT_EQ(read.mins, three_peaks().mins);
    EXPECT_EQ(read.maxs, three_peaks().maxs);
    EXPECT_EQ(read.onsets, three_peaks().onsets);
    EXPECT_EQ(read.LengthMs(), 30);
    struct stat folder{};
    ASSERT_EQ(stat((test::temp_root() + "/cache/orbeat").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    // Nothing of the temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.substr(0, path.rfind('/'))),
                  std::filesystem::directory_iterator()),
        1);
}

TEST(PeakFile, RefusesDamagedFilesAndLeavesThePeaksAsTheyWere)
{
    const std::string good = PeakFile::Flatten(three_peaks());
    // The header takes 24 bytes, then come two bytes for each of the three peaks, then the onsets
    // with four bytes each.
    const size_t peaksAt = 24;
    const size_t onsetsAt = peaksAt + 6;
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::vector<Damage> damages = {{"empty", ""}, {"header cut", good.substr(0, 20)},
        {"last byte cut", good.substr(0, good.size() - 1)}, {"a byte more", good + "x"}};
    auto damaged = [&good](const char* what, auto change) {
        std::string bytes = good;
        change(&bytes);
        return Damage{what, bytes};
    };
    damages.push_back(damaged("other magic", [](std::string* b) { (*b)[0] = 'X'; }));
    damages.push_back(damaged("version 2", [](std::string* b) { set32(b, 8, 2); }));
    damages.push_back(damaged("interval 20", [](std::string* b) { set32(b, 12, 20); }));
    damages.push_back(damaged("more peaks than bytes", [](std::string* b) { set32(b, 16, 4); }));
    damages.push_back(damaged("peaks past the bound",
        [](std::string* b) { set32(b, 16, uint32(PeakFile::kMaxPeaks + 1)); }));
    // Four bytes for each of so many onsets no longer fit in 32 bits, so a size reckoned that
    // narrowly would wrap around.
    damages.push_back(damaged("huge onset count", [](std::string* b) { set32(b, 20, 0xffffffff); }));
    damages.push_back(damaged("lowest above highest",
        [&](std::string* b) { (*b)[peaksAt] = 9; }));
    damages.push_back(damaged("lowest -128", [&](std::string* b) { (*b)[peaksAt] = char(-128); }));
    // The second onset becomes 0 like the first, so equal neighbours are refused too.
    damages.push_back(damaged("onsets not ascending",
        [&](std::string* b) { set32(b, onsetsAt + 4, 0); }));
    damages.push_back(damaged("onset past the song",
        [&](std::string* b) { set32(b, onsetsAt + 8, 30); }));
    for (const Damage& damage : damages) {
        SongPeaks peaks;
        // The 7 marks the peaks as untouched: a failed Parse must neither fill nor clear them.
        peaks.onsets = {7};
        EXPECT_FALSE(PeakFile::Parse(damage.bytes.data(), damage.bytes.size(), &peaks))
            << damage.what;
        EXPECT_EQ(peaks.onsets, std::vector<int32>{7}) << damage.what;
        EXPECT_TRUE(peaks.mins.empty()) << damage.what;
    }
}

TEST(PeakFile, ReadsNoPipeFolderOrMissingFileInTheCachesPlace)
{
    std::string folder = test::temp_root() + "/odd";
    std::filesystem::create_directories(folder + "/a folder");
    // Opening a pipe for reading normally blocks until a writer comes, so a Read that simply
    // opened it would hang here.
    ASSERT_EQ(mkfifo((folder + "/a pipe").c_str(), 0600), 0);
    SongPeaks peaks;
    for (const char* name : {"a pipe", "a folder", "missing"})
        EXPECT_FALSE(PeakFile::Read(folder + "/" + name, &peaks)) << name;
}

TEST(PeakFile, NamesTheCacheAfterTheSongsIdentityAndTime)
{
    std::string song = test::temp_root() + "/song.wav";
    std::ofstream(song) << "sound";
    std::string first = PeakFile::CachePathFor(song);
    EXPECT_EQ(first.rfind(test::temp_root() + "/cache/orbeat/peaks/", 0), 0u) << first;
    EXPECT_EQ(PeakFile::CachePathFor(song), first);

    // Sets the time explicitly, as a rewrite within the same clock tick might leave it unchanged.
    std::filesystem::last_write_time(song,
        std::filesystem::last_write_time(song) + std::chrono::seconds(3));
    EXPECT_NE(PeakFile::CachePathFor(song), first);
    std::filesystem::rename(song, song + ".moved");
    EXPECT_EQ(PeakFile::CachePathFor(song), "");
    EXPECT_EQ(PeakFile::CachePathFor(test::temp_root()), "");
}
