/*
 * Runs a player inside the test's process on songs it cannot play, and checks what the user is
 * told and what happens next. Refusals are looked for on stderr, which gtest captures from before
 * the host starts, and in the window's Notice view. What the player shows or does may come late,
 * so it is polled with eventually; playlist and playback are read through OnAppThread.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"

namespace fs = std::filesystem;
namespace harness = kit::harness;

namespace {

// The lambda fills a local captured by reference, so OnAppThread must have run it to the end
// before it returns.
int32 song_count(test::RunningHost& host)
{
    int32 count = 0;
    host.OnAppThread([&] { count = host.App()->GetPlaylist().Count(); });
    return count;
}

// Gives an empty string when the view is missing or the window cannot be locked, so a caller that
// polls just tries again. The text is copied before the lock is released.
std::string notice_of(BWindow* window)
{
    auto* notice = dynamic_cast<BStringView*>(harness::find_view(window, "Notice"));
    if (notice == nullptr || !window->Lock())
        return "";
    std::string text = notice->Text();
    window->Unlock();
    return text;
}

// A WAV file whose header names a sound format that no decoder knows: it
// looks like a song to the playlist, and fails only as the player opens it.
std::string write_undecodable_song(const std::string& path)
{
    auto u32 = [](uint32 v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16 v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. The sizes agree with each other, two channels of 16 bits
    // making 4 bytes a frame, which leaves the format tag as the reason to fail.
    std::string format = u16(0x7777) + u16(2) + u32(44100) + u32(44100 * 4) + u16(4) + u16(16);
    std::string sound(16000, '\x01');
    std::string body = "WAVEfmt " + u32(uint32(format.size())) + format + "data"
        + u32(uint32(sound.size())) + sound;
    // The RIFF size counts what follows it: 8 + 4 + 16 + 4 + 4 + 16000 = 16036 bytes. The unnamed
    // stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << "RIFF" << u32(uint32(body.size())) << body;
    return path;
}

} // namespace

TEST(SongFiles, ASongThatFailsAsItOpensIsReportedAndTheNextOnePlays)
{
    std::string bad = write_undecodable_song(test::temp_root() + "/undecodable.wav");
    testing::internal::CaptureStderr();
    test::RunningHost host({{bad, test::RunningHost::DemoSong()}, {}, true});
    EXPECT_TRUE(test::eventually([&] {
        return notice_of(host.Window()).find("\"undecodable.wav\" cannot be played")
            != std::string::npos;
    })) << notice_of(host.Window());
    // Row 0 is the undecodable song and row 1 the demo: the player must move on by itself and not
    // mark the failed song as played.
    EXPECT_TRUE(test::eventually([&] {
        int32 current = -1;
        bool played = true;
        Playback::State state = Playback::kStopped;
        host.OnAppThread([&] {
            current = host.App()->GetPlaylist().Current();
            played = host.App()->GetPlaylist().At(0)->played;
            state = host.App()->GetPlayback().CurrentState();
        });
        return current == 1 && !played && state == Playback::kPlaying;
    }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(bad + " cannot be played"),
        std::string::npos);
}

TEST(SongFiles, WhatCannotBePlayedIsReportedAndLeftOutOfThePlaylist)
{
    const std::string root = test::temp_root() + "/songs";
    fs::create_directories(root + "/Album.wav");
    std::ofstream(root + "/notes.wav") << "These are not the sounds of a song.\n";
    std::ofstream(root + "/empty.wav");
    // Nothing ever writes to this pipe, so a plain blocking open of it for reading would never
    // return.
    ASSERT_EQ(mkfifo((root + "/pipe.wav").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string problem;
    };
    std::vector<Case> cases = {
        {root + "/missing.wav", "does not exist"},
        {root + "/Album.wav", "is a folder"},
        {root + "/pipe.wav", "is not a regular file"},
        {root + "/notes.wav", "is not a song the player can play"},
        {root + "/empty.wav", "is empty"},
    };
    // The superuser reads every file, whatever its mode.
    if (geteuid() != 0) {
        // Added at the end, so this becomes the case the window must name; for the superuser that
        // stays empty.wav.
        std::string locked = test::RunningHost::SongAt(root + "/locked.wav");
        chmod(locked.c_str(), 0);
        cases.push_back({locked, "cannot be read"});
    }
    std::vector<std::string> songs = {test::RunningHost::DemoSong()};
    for (const Case& c : cases)
        songs.push_back(c.path);

    testing::internal::CaptureStderr();
    test::RunningHost host({songs, {}, false});
    // Read without polling: the refusals must be on stderr by the time the host's constructor
    // returns.
    std::string errors = testing::internal::GetCapturedStderr();
    for (const Case& c : cases)
        EXPECT_NE(errors.find(c.path + " " + c.problem), std::string::npos) << c.path << "\n" << errors;
    EXPECT_EQ(song_count(host), 1);
    // The window names the last one refused.
    const Case& last = cases.back();
    EXPECT_TRUE(test::eventually([&] {
        return notice_of(host.Window()).find(fs::path(last.path).filename().string() + "\" "
                   + last.problem)
            != std::string::npos;
    })) << notice_of(host.Window());
}

TEST(SongFiles, ASongReplacedByAPipeDoesNotHoldThePlayer)
{
    std::string first = test::RunningHost::SongAt(test::temp_root() + "/first.wav");
    std::string second = test::RunningHost::SongAt(test::temp_root() + "/second.wav");
    testing::internal::CaptureStderr();
    test::RunningHost host({{first, second}, {}, false});
    ASSERT_EQ(song_count(host), 2);
    // Swapped after the playlist took the song as a regular file, so the check made on adding it
    // cannot help; the player has to look again as it opens the song.
    fs::remove(second);
    ASSERT_EQ(mkfifo(second.c_str(), 0600), 0);

    // The user plays the second row, then goes on to the next song.
    harness::press_key(host.Window(), B_DOWN_ARROW);
    harness::press_key(host.Window(), B_ENTER);
    EXPECT_TRUE(test::eventually([&] {
        return notice_of(host.Window()).find("\"second.wav\" is not a regular file")
            != std::string::npos;
    })) << notice_of(host.Window());
    // The refused song stays the current row, and Next is pressed from there.
    int32 current = -1;
    host.OnAppThread([&] { current = host.App()->GetPlaylist().Current(); });
    EXPECT_EQ(current, 1);
    ASSERT_EQ(harness::click_view(host.Window(), "Next"), B_OK);
    EXPECT_TRUE(test::eventually([&] {
        Playback::State state = Playback::kStopped;
        host.OnAppThread([&] { state = host.App()->GetPlayback().CurrentState(); });
        return state == Playback::kPlaying;
    }));
    testing::internal::GetCapturedStderr();
}
