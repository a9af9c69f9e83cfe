/*
 * Tests what the client learns from a player: the fixed-size information record, the whole path of
 * the song, the playlist entries and the window. The player is a host in the same process, a
 * silent one, or none at all. Tests that need an answer poll with a refresh, since it arrives on
 * another thread, and they read the host's own state through its application thread. One test
 * skips the player and posts handmade answers to the client's receiver; the last counts requests
 * to tell a carried-on position from a fresh answer.
 */
#include <app/Application.h>
#include <app/Message.h>
#include <app/MessageFilter.h>
#include <atomic>
#include <functional>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <interface/Window.h>
#include <support/TypeConstants.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/OrbeatCommands.h"
#include "host/RunningHost.h"
#include "PlayerClient.h"
#include "player/OrbeatFE_Receiver.h"
#include "player/OrbeatLookup.h"
#include "player/OrbeatProtocol.h"
#include "player/OrbeatSongEntry.h"
#include "player/Orbeat_FrontEnd.h"

using test::eventually;
using test::RunningHost;
using Client = test::PlayerClient;

namespace {

// Adds 19 bytes a round, a slash and six characters of three bytes, until the folder has at least
// 200. The many short names keep the single parts within file system limits while the whole path
// outgrows the information record. copy_file throws if the song is already there, so this works
// once in a given temporary root.
std::string long_japanese_path()
{
    std::string folder = test::temp_root();
    while (folder.size() < 200)
        folder += "/歌詞フォルダ";
    std::filesystem::create_directories(folder);
    std::string song = folder + "/曲.wav";
    std::filesystem::copy_file(RunningHost::DemoSong(), song);
    return song;
}

} // namespace

TEST(OrbeatFrontEnd, GetsPositionAndPathFromThePlayingHost)
{
    std::string demo = RunningHost::DemoSong();
    RunningHost host({{demo}, {}, true});
    Client client;
    // The record starts at position 0, so a position above 100 shows that an answer has come in.
    ASSERT_TRUE(client.RefreshUntil([](Orbeat_FrontEnd& fe) { return fe.Info().position > 100; }));
    EXPECT_EQ(client.frontEnd.CurrentPath(), demo);
    EXPECT_EQ(client.frontEnd.Info().Path(), demo);
    int32 earlier = client.frontEnd.Info().position;
    EXPECT_TRUE(client.RefreshUntil(
        [&](Orbeat_FrontEnd& fe) { return fe.Info().position > earlier + 100; }));
}

TEST(OrbeatFrontEnd, LongJapanesePathReachesTheClientWhole)
{
    std::string song = long_japanese_path();
    ASSERT_GT(song.size(), 111u);
    RunningHost host({{RunningHost::SongAt(test::temp_root() + "/music/other.wav"), song}, {}, false});
    host.OnAppThread([&] { host.App()->PlayEntry(1); });
    Client client;
    ASSERT_TRUE(client.RefreshUntil([&](Orbeat_FrontEnd& fe) { return fe.CurrentPath() == song; }));
    // The record has 124 bytes and its path starts at byte 12, which leaves 111 bytes and the
    // closing zero. The cut counts bytes, not characters; CurrentPath gets the whole path all the
    // same.
    EXPECT_EQ(client.frontEnd.Info().Path(), song.substr(0, 111));
    OrbeatSongEntry entry;
    ASSERT_TRUE(get_current_song_entry(&client.frontEnd, &entry));
    EXPECT_STREQ(entry.filename, song.c_str());
    // Entry numbers count from 1 while PlayEntry counts from 0.
    EXPECT_EQ(entry.nr, 2);
}

TEST(OrbeatFrontEnd, CountsReadsAndFindsTheFirstOfTwoEqualEntries)
{
    std::string demo = RunningHost::DemoSong();
    const std::string a = RunningHost::SongAt(test::temp_root() + "/music/a.wav");
    RunningHost host({{a, demo, demo}, {}, false});
    host.OnAppThread([&] { host.App()->PlayEntry(2); });
    Client client;
    EXPECT_EQ(client.frontEnd.CountEntries(), 3);

    OrbeatSongEntry entry;
    ASSERT_TRUE(client.frontEnd.GetEntry(&entry, 0));
    EXPECT_STREQ(entry.filename, a.c_str());
    EXPECT_STREQ(entry.title, "a");
    EXPECT_EQ(entry.nr, 1);
    // An index out of range leaves the entry as it was.
    EXPECT_FALSE(client.frontEnd.GetEntry(&entry, 3));
    EXPECT_STREQ(entry.filename, a.c_str());

    ASSERT_TRUE(client.RefreshUntil([&](Orbeat_FrontEnd& fe) { return fe.CurrentPath() == demo; }));
    OrbeatSongEntry current;
    ASSERT_TRUE(get_current_song_entry(&client.frontEnd, &current));
    // Index 2 is playing, but the entry is looked up by its path, and the equal one at index 1
    // comes first; its number is 2.
    EXPECT_EQ(current.nr, 2);
    EXPECT_EQ(lyrics_fname(current), demo.substr(0, demo.size() - 3) + "txt");
}

TEST(OrbeatFrontEnd, SilentOrMissingPlayerLeavesTheRecordAndFindsNothing)
{
    {
        Client alone;
        alone.frontEnd.UpdateInfo();
        EXPECT_EQ(alone.frontEnd.Info().position, 0);
        EXPECT_EQ(alone.frontEnd.CountEntries(), -1);
        OrbeatSongEntry entry;
        EXPECT_FALSE(get_current_song_entry(&alone.frontEnd, &entry));
    }
    // The last option keeps this host from answering, so the client has to cope with a player that
    // is there but silent.
    RunningHost host({{RunningHost::DemoSong()}, {}, true, false});
    Client client;
    // Nothing will happen that could be waited for, so the client gets a fixed half second, 20
    // rounds of 25 ms, in which to go wrong.
    for (int i = 0; i < 20; i++) {
        client.frontEnd.UpdateInfo();
        snooze(25000);
    }
    EXPECT_FALSE(client.frontEnd.Receiver()->IsConnected());
    EXPECT_EQ(client.frontEnd.Info().position, 0);
    EXPECT_EQ(client.frontEnd.CurrentPath(), "");
}

TEST(OrbeatFrontEnd, TakesExactly124BytesAndIgnoresShortAnswers)
{
    Client client;
    OrbeatFE_Receiver* receiver = client.frontEnd.Receiver();
    // The position lies at byte 4 and the path at byte 12. The x bytes from 124 on stand for what
    // a longer answer may carry and the client must leave alone.
    char bytes[200] = {};
    int32 position = 4321;
    memcpy(bytes + 4, &position, 4);
    strcpy(bytes + 12, "/music/long.wav");
    memset(bytes + 124, 'x', sizeof(bytes) - 124);
    BMessage longer(kOrbeatInfoRequest);
    longer.AddData(kOrbeatInfoField, B_STRING_TYPE, bytes, sizeof(bytes));
    receiver->PostMessage(&longer);
    ASSERT_TRUE(client.RefreshUntil([](Orbeat_FrontEnd& fe) { return fe.Info().position == 4321; }));
    EXPECT_EQ(client.frontEnd.CurrentPath(), "/music/long.wav");

    // The new position of 99 would show up if either of the next two messages were taken: one is a
    // byte too short, the other has the right length but the wrong type.
    position = 99;
    memcpy(bytes + 4, &position, 4);
    BMessage shorter(kOrbeatInfoRequest);
    shorter.AddData(kOrbeatInfoField, B_STRING_TYPE, bytes, 123);
    receiver->PostMessage(&shorter);
    BMessage marker(kOrbeatInfoRequest);
    marker.AddData(kOrbeatInfoField, B_INT32_TYPE, bytes, 124);
    receiver->PostMessage(&marker);
    // PostMessage returns before the message is handled. Without the wait the old position could
    // still stand merely because nothing had been read yet.
    snooze(50000);
    client.frontEnd.UpdateInfo();
    EXPECT_EQ(client.frontEnd.Info().position, 4321);
}

TEST(OrbeatFrontEnd, FindsTheFirstOfTwoOrbeatWindows)
{
    RunningHost host({{}, {}, false});
    BWindow* second = new BWindow(BRect(0, 0, 99, 99), "Orbeat second", B_TITLED_WINDOW, 0);
    // One letter short of the name, this window must not count as a player's.
    BWindow* other = new BWindow(BRect(0, 0, 99, 99), "Orbea", B_TITLED_WINDOW, 0);
    second->Run();
    other->Run();
    BWindow* found = nullptr;
    ASSERT_EQ(get_orbeat_window(&found), 0);
    EXPECT_EQ(found, host.Window());
    BRect frame;
    ASSERT_EQ(get_orbeat_win_frame(&frame), 0);
    EXPECT_EQ(frame, host.Window()->Frame());
    for (BWindow* window : {second, other}) {
        // A window has to be locked before Quit, which also deletes it, so neither pointer may be
        // used afterwards.
        window->Lock();
        window->Quit();
    }
}

TEST(OrbeatFrontEnd, NoOrbeatWindowChangesNothing)
{
    BApplication app("application/x-vnd.test-no-player");
    BWindow* window = nullptr;
    // Values other than a fresh BRect's, so that a failed lookup that reset the frame would be
    // noticed.
    BRect frame(1, 2, 3, 4);
    EXPECT_EQ(get_orbeat_window(&window), -1);
    EXPECT_EQ(get_orbeat_win_frame(&frame), -1);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(frame, BRect(1, 2, 3, 4));
}

TEST(OrbeatFrontEnd, DestroyingTheClientEndsBothItsThreads)
{
    RunningHost host({{}, {}, false});
    {
        Client client;
        ASSERT_TRUE(eventually([&] { return client.frontEnd.Receiver()->IsConnected(); }));
        // Both threads must be seen running first, or their absence later would prove nothing. The
        // search goes by name, so a second client alive at this point would spoil it.
        EXPECT_GE(find_thread("Orbeat FrontEnd"), 0);
        EXPECT_GE(find_thread("Orbeat FrontEnd Mailbox"), 0);
    }
    // This thread must be gone when the destructor returns, while the mailbox may take a moment
    // longer and is polled for.
    EXPECT_LT(find_thread("Orbeat FrontEnd"), 0);
    EXPECT_TRUE(eventually([] { return find_thread("Orbeat FrontEnd Mailbox") < 0; }));
}

namespace {

// Counts the information requests that reach the player.
class RequestCounter : public BMessageFilter {
public:
    RequestCounter() : BMessageFilter(kOrbeatInfoRequest) {}
    filter_result Filter(BMessage*, BHandler**) override
    {
        ++requests;
        // The request goes on to the player; counting must not swallow it.
        return B_DISPATCH_MESSAGE;
    }
    // Atomic because the filter runs on the application's thread while the test reads the count on
    // its own.
    std::atomic<int32> requests{0};
};

int32 host_position(RunningHost& host)
{
    int32 position = 0;
    host.OnAppThread([&] { position = host.App()->GetPlayback().Position(); });
    return position;
}

// Whether the client's position, read between two of the player's, lies
// between them (give or take a few milliseconds of clock rounding).
bool follows_player(RunningHost& host, const std::function<void()>& read, Orbeat_FrontEnd& client)
{
    int32 before = host_position(host);
    read();
    int32 after = host_position(host);
    int32 position = client.Info().position;
    return position >= before - 20 && position <= after + 20;
}

} // namespace

// Timer ticks carry the playing position forward without asking the player
// each time; a pause or a seek reaches the client unasked, and a stamp's read
// (refresh, a short wait, refresh) takes a fresh answer.
TEST(OrbeatFrontEnd, TicksCarryThePositionOnAndChangesComeUnasked)
{
    RunningHost host({{RunningHost::DemoSong()}, {}, true});
    auto* counter = new RequestCounter;
    // The application owns the filter from here on, so the test doesn't delete it and may read it
    // only while the host lives.
    host.OnAppThread([&] { host.App()->AddCommonFilter(counter); });
    Client client;
    // Polls with RefreshInfo, the timer's call, because RefreshUntil uses UpdateInfo, whose
    // requests would distort the count.
    auto tick_until = [&](auto condition) {
        return eventually([&] {
            client.frontEnd.RefreshInfo();
            return condition(client.frontEnd.Info());
        });
    };
    ASSERT_TRUE(tick_until([](const OrbeatInfo& info) { return info.position > 100; }));
    int32 asked = counter->requests;
    int32 before = client.frontEnd.Info().position;
    // Eight ticks of 25 ms make at least 200 ms. The position must have moved by 150 of them with
    // at most one request in that time.
    for (int i = 0; i < 8; i++) {
        snooze(25000);
        client.frontEnd.RefreshInfo();
    }
    EXPECT_GE(client.frontEnd.Info().position, before + 150);
    EXPECT_LE(counter->requests - asked, 1) << "eight ticks asked the player each time";
    EXPECT_TRUE(follows_player(host, [&] { client.frontEnd.RefreshInfo(); }, client.frontEnd));

    host.App()->PostMessage(kCmdPlayPause);
    ASSERT_TRUE(tick_until([](const OrbeatInfo& info) { return info.state == kOrbeatPaused; }));
    int32 paused = host_position(host);
    // A client that still carried the position on after the pause would now be about 100 ms ahead
    // of the player.
    snooze(100000);
    client.frontEnd.RefreshInfo();
    EXPECT_EQ(client.frontEnd.Info().position, paused);

    BMessage seek(kCmdSeek);
    seek.AddInt32("delta", 3000);
    host.App()->PostMessage(&seek);
    // The player is paused, so only the seek can have moved the position this far.
    ASSERT_TRUE(tick_until([&](const OrbeatInfo& info) { return info.position >= paused + 3000; }));

    host.App()->PostMessage(kCmdPlayPause);
    ASSERT_TRUE(tick_until([](const OrbeatInfo& info) { return info.state == kOrbeatPlaying; }));
    asked = counter->requests;
    EXPECT_TRUE(follows_player(host,
        [&] {
            client.frontEnd.UpdateInfo();
            snooze(20000);
            client.frontEnd.UpdateInfo();
        },
        client.frontEnd));
    EXPECT_GT(counter->requests, asked) << "a stamp's read did not ask the player";
}
