/*
 * Checks how the player builds, caches and reports the peaks of the song now playing. The tests
 * ask as a client would, by message, and get a state, a progress and the path of a cache file,
 * which they then read themselves with PeakFile. Building takes time, so ready_peaks repeats the
 * question until the state is final. Tests of the cache run several hosts over the same cache
 * folder, one after another.
 */
#include <app/Message.h>
#include <app/Messenger.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/DemoSong.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "host/SungDemo.h"
#include "player/OrbeatProtocol.h"
#include "player/PeakFile.h"

namespace {

constexpr bigtime_t kWait = 3000000;

// The -1 values stay when the player could not be asked, which keeps that apart from state 0, the
// answer when no song is playing.
struct PeaksAnswer {
    int32 state = -1;
    int32 progress = -1;
    std::string path;
};

// Asks the running player, as an add-on's client does, how far the peaks of
// the song now playing are.
PeaksAnswer ask_peaks()
{
    // Two steps: the hello to the player's signature returns a second messenger, and the request
    // goes to that one. Each send waits at most 3 s for delivery and 3 s for the reply; the first
    // that fails ends the chain.
    BMessenger player(kOrbeatSignature);
    BMessage hello(kOrbeatHello), helloReply, request(kOrbeatPeaksRequest), reply;
    BMessenger frontEnd;
    PeaksAnswer answer;
    if (player.SendMessage(&hello, &helloReply, kWait, kWait) != B_OK
        || helloReply.FindMessenger(kOrbeatMessengerField, &frontEnd) != B_OK
        || frontEnd.SendMessage(&request, &reply, kWait, kWait) != B_OK)
        return answer;
    reply.FindInt32(kOrbeatPeaksStateField, &answer.state);
    reply.FindInt32(kOrbeatPeaksProgressField, &answer.progress);
    reply.FindString(kOrbeatPeaksPathField, &answer.path);
    return answer;
}

PeaksAnswer ready_peaks()
{
    PeaksAnswer answer;
    EXPECT_TRUE(test::eventually([&answer] {
        answer = ask_peaks();
        // State 3 means the peaks failed. It ends the wait too, so that a failure shows at once in
        // the checks below and not after 60 s.
        return answer.state == 2 || answer.state == 3;
    }, std::chrono::seconds(60)));
    EXPECT_EQ(answer.state, 2);
    EXPECT_EQ(answer.progress, 100);
    return answer;
}

struct Identity {
    ino_t inode = 0;
    timespec changed{};
};

Identity identity_of(const std::string& path)
{
    struct stat info{};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return {info.st_ino, info.st_mtim};
}

// With no onsets at all the result is INT32_MAX, which fails any caller's limit.
int32 nearest_onset(const SongPeaks& peaks, int32 time)
{
    int32 best = INT32_MAX;
    for (int32 onset : peaks.onsets)
        best = std::min(best, std::abs(onset - time));
    return best;
}

} // namespace

TEST(SongPeaks, ThePlayingSongsPeaksAreBuiltOnceIntoTheCacheAndReadBackLater)
{
    std::string song = test::RunningHost::DemoSong();
    PeaksAnswer first;
    {
        test::RunningHost host({{song}, {}});
        first = ready_peaks();
    }
    ASSERT_EQ(first.path.rfind(std::string(getenv("XDG_CACHE_HOME")) + "/orbeat/peaks/", 0), 0u)
        << first.path;
    Identity built = identity_of(first.path);

    SongPeaks peaks;
    ASSERT_TRUE(PeakFile::Read(first.path, &peaks));
    EXPECT_EQ(peaks.LengthMs(), demo_song::kLengthMs);
    // Loud at each tone, silent between them; a sound starts at each tone.
    for (int32 tone : demo_song::tone_times()) {
        // The tone's time in ms becomes an index of intervals. Two intervals further lies inside
        // the tone, and 20 more must already be in the silence after it.
        size_t at = size_t(tone / SongPeaks::kIntervalMs) + 2;
        EXPECT_GT(peaks.maxs[at], 40) << tone;
        EXPECT_LT(peaks.mins[at], -40) << tone;
        EXPECT_EQ(peaks.maxs[at + 20], 0) << tone;
        EXPECT_LE(nearest_onset(peaks, tone), 20) << tone;
    }

    test::RunningHost again({{song}, {}});
    PeaksAnswer second = ready_peaks();
    EXPECT_EQ(second.path, first.path);
    Identity reused = identity_of(second.path);
    // A file put in place of the old one would have another inode, and one rewritten in place
    // another time; both unchanged means the cache was reused.
    EXPECT_EQ(reused.inode, built.inode);
    EXPECT_EQ(reused.changed.tv_nsec, built.changed.tv_nsec);
}

TEST(SongPeaks, AChangedSongOrADamagedCacheFileIsDecodedAnew)
{
    std::string song = test::RunningHost::SongAt(test::temp_root() + "/music/a.wav");
    std::string firstPath;
    {
        test::RunningHost host({{song}, {}});
        firstPath = ready_peaks().path;
    }
    // The song itself is unchanged, so the next host must come to the same path, find it
    // unreadable and build it again there.
    std::ofstream(firstPath, std::ios::binary | std::ios::trunc) << "ORBPEAKS damaged";
    {
        test::RunningHost host({{song}, {}});
        EXPECT_EQ(ready_peaks().path, firstPath);
        SongPeaks peaks;
        EXPECT_TRUE(PeakFile::Read(firstPath, &peaks));
    }

    // Written again: a new time, so a new cache file.
    test::RunningHost::SongAt(song);
    // Set 5 s ahead, so that the song's time differs even if it was written twice within one tick
    // of the file system's clock.
    std::filesystem::last_write_time(song,
        std::filesystem::last_write_time(song) + std::chrono::seconds(5));
    test::RunningHost host({{song}, {}});
    std::string changed = ready_peaks().path;
    EXPECT_NE(changed, firstPath);
    SongPeaks peaks;
    EXPECT_TRUE(PeakFile::Read(changed, &peaks));
}

TEST(SongPeaks, NoSongPlayingAnswersNone)
{
    test::RunningHost host({{}, {}});
    PeaksAnswer answer = ask_peaks();
    EXPECT_EQ(answer.state, 0);
    EXPECT_EQ(answer.path, "");
}

TEST(SongPeaks, SoundsStartWhereTheSungDemoStartsEachLine)
{
    test::RunningHost host({{test::RunningHost::SungDemo()}, {}});
    SongPeaks peaks;
    ASSERT_TRUE(PeakFile::Read(ready_peaks().path, &peaks));
    for (int32 start : sung_demo::line_times())
        EXPECT_LE(nearest_onset(peaks, start), 30) << start;
}

TEST(SongPeaks, ACacheThatCannotBeWrittenIsReportedAsFailedAndPlaybackGoesOn)
{
    // No folder can be made below a regular file, not even by root, whom a folder without write
    // permission would not stop.
    std::string blocker = test::temp_root() + "/not a folder";
    std::ofstream(blocker) << "a file where the cache folder would be";
    setenv("XDG_CACHE_HOME", blocker.c_str(), 1);
    test::RunningHost host({{test::RunningHost::DemoSong()}, {}});
    PeaksAnswer answer;
    // Not ready_peaks, which expects the peaks to succeed.
    EXPECT_TRUE(test::eventually([&answer] {
        answer = ask_peaks();
        return answer.state == 3;
    }, std::chrono::seconds(60)));
    EXPECT_EQ(answer.state, 3);
    Playback::State state = Playback::kStopped;
    host.OnAppThread([&host, &state] { state = host.App()->GetPlayback().CurrentState(); });
    EXPECT_EQ(state, Playback::kPlaying);
    // The environment outlives the test, so later tests in this process need a usable cache
    // folder.
    setenv("XDG_CACHE_HOME", (test::temp_root() + "/cache").c_str(), 1);
}
