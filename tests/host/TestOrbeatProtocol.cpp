/*
 * Sends the player the scripting and info messages another program would send, and checks the
 * replies. The messaging tests start a RunningHost first, because ask() finds its target by
 * application signature, and get_entry() builds on ask() to fetch one playlist entry. The info
 * test goes on to a second target, the messenger that the hello reply hands out. The clock test
 * sends no messages and reads the playback on the application's thread instead.
 */
#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <gtest/gtest.h>
#include <support/TypeConstants.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include <cstring>
#include <filesystem>
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "player/OrbeatInfo.h"
#include "player/OrbeatProtocol.h"

namespace {

// In microseconds, so three seconds, allowed once for delivery and once again for the reply.
constexpr bigtime_t kWait = 3000000;

// A failed send is recorded here but does not stop the test. The reply is then empty, which would
// satisfy a check that a field is absent, so the send's own result has to be checked.
BMessage ask(BMessage request)
{
    BMessage reply;
    BMessenger player(kOrbeatSignature);
    EXPECT_EQ(player.SendMessage(&request, &reply, kWait, kWait), B_OK);
    return reply;
}

BMessage get_entry(int32 index)
{
    BMessage request(B_GET_PROPERTY);
    // Specifiers go in from the inside out: the one added last, the playlist, is resolved first,
    // and the entry is then looked up within it.
    request.AddSpecifier(kOrbeatEntryProperty, index);
    request.AddSpecifier(kOrbeatPlaylistProperty);
    return ask(request);
}

} // namespace

TEST(OrbeatProtocol, CountsAndGetsPlaylistEntriesWithTheirFields)
{
    // A path with bytes that are not UTF-8 is carried as it stands.
    std::string odd = test::RunningHost::SongAt(test::temp_root() + "/odd \xff\xfe.wav");
    test::RunningHost host({{test::RunningHost::DemoSong(), odd,
                                test::RunningHost::SongAt(test::temp_root() + "/music/b.ogg")},
        {}, false});

    BMessage count(B_COUNT_PROPERTIES);
    count.AddSpecifier(kOrbeatEntryProperty);
    count.AddSpecifier(kOrbeatPlaylistProperty);
    int32 result = -1;
    EXPECT_EQ(ask(count).FindInt32("result", &result), B_OK);
    EXPECT_EQ(result, 3);

    BMessage entry = get_entry(1);
    std::string filename, title;
    // These starting values differ from the expected ones, so a field that is never filled in
    // cannot pass for a right answer.
    int32 nr = 0, time = -1;
    bool played = true;
    EXPECT_EQ(entry.FindString("filename", &filename), B_OK);
    EXPECT_EQ(entry.FindString("title", &title), B_OK);
    EXPECT_EQ(entry.FindInt32("time", &time), B_OK);
    EXPECT_EQ(entry.FindBool("played", &played), B_OK);
    EXPECT_EQ(entry.FindInt32("nr", &nr), B_OK);
    EXPECT_EQ(filename, odd);
    EXPECT_EQ(title, "odd \xff\xfe");
    // The index counts from 0 and nr from 1, so the entry at index 1 carries nr 2.
    EXPECT_EQ(nr, 2);
    EXPECT_FALSE(played);
}

TEST(OrbeatProtocol, ASongGivenByARelativePathIsReportedByItsFullPath)
{
    // The working folder belongs to the whole process and must be set before the host is given the
    // relative path.
    std::filesystem::current_path(test::temp_root());
    test::RunningHost host({{test::RunningHost::SongAt("songs/c.wav")}, {}, false});
    std::string filename;
    EXPECT_EQ(get_entry(0).FindString("filename", &filename), B_OK);
    EXPECT_EQ(filename, std::filesystem::current_path().string() + "/songs/c.wav");
}

TEST(OrbeatProtocol, MalformedRequestsGetAnErrorReply)
{
    test::RunningHost host({{test::RunningHost::SongAt(test::temp_root() + "/music/a.wav")}, {}, false});
    std::vector<BMessage> requests;
    // With one song only index 0 exists: -1 lies below the range, 1 just past its end and 1000 far
    // beyond it.
    for (int32 index : {-1, 1, 1000})
        requests.push_back(get_entry(index));
    BMessage direct(B_GET_PROPERTY);
    direct.AddSpecifier(kOrbeatEntryProperty);
    direct.AddSpecifier(kOrbeatPlaylistProperty);
    requests.push_back(ask(direct));
    BMessage unknown(B_GET_PROPERTY);
    unknown.AddSpecifier("Volume", 0);
    unknown.AddSpecifier(kOrbeatPlaylistProperty);
    requests.push_back(ask(unknown));
    BMessage named(B_COUNT_PROPERTIES);
    named.AddSpecifier(kOrbeatEntryProperty, "a.wav");
    named.AddSpecifier(kOrbeatPlaylistProperty);
    requests.push_back(ask(named));
    // Despite its name the vector holds the replies by now, since ask() has already sent each
    // request.
    for (const BMessage& reply : requests) {
        EXPECT_FALSE(reply.HasString("filename"));
        EXPECT_FALSE(reply.HasInt32("result"));
    }
    EXPECT_TRUE(get_entry(0).HasString("filename"));
}

TEST(OrbeatProtocol, InfoAnswerCarriesPositionAndWholePath)
{
    std::string demo = test::RunningHost::DemoSong();
    test::RunningHost host({{demo}, {}, true});
    BMessage hello(kOrbeatHello);
    BMessage helloReply = ask(hello);
    BMessenger frontEnd;
    ASSERT_EQ(helloReply.FindMessenger(kOrbeatMessengerField, &frontEnd), B_OK);

    int32 position = 0;
    ASSERT_TRUE(test::eventually([&] {
        BMessage request(kOrbeatInfoRequest), reply;
        if (frontEnd.SendMessage(&request, &reply, kWait, kWait) != B_OK)
            return false;
        const void* data = nullptr;
        ssize_t size = 0;
        // A missing field or one of another size counts as not ready yet and is asked for again;
        // the bytes are copied only after this test.
        if (reply.FindData(kOrbeatInfoField, B_STRING_TYPE, &data, &size) != B_OK
            || size != ssize_t(kOrbeatInfoSize))
            return false;
        OrbeatInfo info;
        memcpy(&info, data, sizeof(info));
        std::string path;
        reply.FindString(kOrbeatFullPathField, &path);
        position = info.position;
        // The record holds at most 111 bytes of the path. Of a 150-byte path it would carry the
        // first 111, while the separate field carries all 150.
        return info.state == 1 && path == demo && info.Path() == demo.substr(0, 111)
            && position > 200;
    }));
}

TEST(OrbeatProtocol, PlaybackFollowsTheClockAndSeeks)
{
    test::RunningHost host({{test::RunningHost::DemoSong()}, {}, true});
    int32 first = 0, later = 0;
    bigtime_t start = 0, end = 0;
    host.OnAppThread([&] {
        first = host.App()->GetPlayback().Position();
        start = system_time();
    });
    snooze(300000);
    host.OnAppThread([&] {
        later = host.App()->GetPlayback().Position();
        end = system_time();
    });
    // Clock microseconds become the milliseconds of the position. The real interval is measured
    // because reaching the application's thread adds to the sleep: after 310000 microseconds the
    // position must have advanced by 250 to 370.
    int32 elapsed = int32((end - start) / 1000);
    EXPECT_NEAR(later - first, elapsed, 60);

    host.OnAppThread([&] {
        EXPECT_TRUE(host.App()->GetPlayback().Seek(7000));
        EXPECT_GE(host.App()->GetPlayback().Position(), 7000);
        EXPECT_LT(host.App()->GetPlayback().Position(), 7100);
        EXPECT_GT(host.App()->GetPlayback().Length(), 11900);
    });
}
