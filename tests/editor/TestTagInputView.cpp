/*
 * Presses keys in the tag-input view while its player client follows a real host playing the demo
 * song. The tests compare the lines, the selected row, the modified flag and the status texts
 * gathered by the window. Stamped times depend on the playing song, so they are checked against
 * positions read from the host before and after the key, not against fixed values.
 */
#include "editor/TagInputView.h"

#include <gtest/gtest.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>

#include "EditViewFixture.h"
#include "common/Eventually.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "lyrics/TimeTag.h"
#include "player/Orbeat_FrontEnd.h"

using kit::harness::press_key;
using kit::harness::wait_for_idle;
using test::lines;

namespace {

// The tag-input view in a plain window, its player client talking to the real
// host, which plays the demo song.
class TagInputViewTest : public ::testing::Test {
protected:
    // The members are built in the order they are declared: host, player, then the view that holds
    // the player's address. The client starts once they all exist.
    TagInputViewTest()
        : host({{test::RunningHost::DemoSong()}, {}, true}),
          player(false, 100000),
          view(new TTagInputView(BRect(0, 0, 199, 99), &player)),
          shown(view)
    {
        player.Start();
    }

    // Work must return a value, because its result is held until the window is unlocked.
    template <typename Work>
    auto Locked(Work work)
    {
        shown.window->Lock();
        auto result = work();
        shown.window->Unlock();
        return result;
    }

    // The row is selected last, since setting the lines drops the selection. The flag is cleared
    // before that, so later edits can be seen.
    void Load(const std::list<std::string>& content, long mode, long line)
    {
        Locked([&] {
            view->SetMode(mode);
            view->SetLines(content);
            view->SetModified(false);
            return view->SetCurLine(line);
        });
    }

    std::list<std::string> Lines()
    {
        std::list<std::string> out;
        Locked([&] { view->GetLines(&out); return 0; });
        return out;
    }

    // The playback is read on the application's own thread, so the value isn't taken while that
    // thread changes it.
    int32 HostPosition()
    {
        int32 position = 0;
        host.OnAppThread([&] { position = host.App()->GetPlayback().Position(); });
        return position;
    }

    void Press(const char* key)
    {
        press_key(shown.window, key);
        ASSERT_EQ(wait_for_idle(), B_OK);
    }

    test::ViewGlobals globals;
    test::RunningHost host;
    Orbeat_FrontEnd player;
    TTagInputView* view;
    test::ShownView shown;
};

TEST_F(TagInputViewTest, SpaceStampsThreeLinesWithIncreasingTimesNearTheHosts)
{
    // Waits until the song is under way, so that the first stamp is clearly above zero.
    ASSERT_TRUE(test::eventually([&] { return HostPosition() > 200; }));
    Load(lines({"one", "[ti:Title]", "three"}), kModeTagInputExt, 0);
    int32 previous = -1;
    for (int32 row = 0; row < 3; ++row) {
        int32 before = HostPosition();
        // A space stamps the selected row and moves to the next, so the loop doesn't select rows
        // itself.
        Press(" ");
        int32 after = HostPosition();
        std::list<std::string> now = Lines();
        auto it = std::next(now.begin(), row);
        int32 time = -1;
        bool extended = false;
        ASSERT_TRUE(time_tag_to_time(*it, &time, &extended)) << *it;
        EXPECT_TRUE(extended);
        // The player's answer may be one polling round older than the host.
        EXPECT_GE(time, before - 150);
        EXPECT_LE(time, after);
        EXPECT_GT(time, previous);
        previous = time;
        ASSERT_TRUE(test::eventually([&] { return HostPosition() > after + 50; }));
    }
    // An extended tag takes 10 bytes. The second row was a bracketed head without lyrics, which
    // the stamp replaced, so nothing but the tag is left there.
    std::list<std::string> stamped = Lines();
    EXPECT_EQ(stamped.front().substr(10), "one");
    EXPECT_EQ(std::next(stamped.begin())->size(), 10u);
    EXPECT_EQ(stamped.back().substr(10), "three");
    // The last row stays selected.
    EXPECT_EQ(Locked([&] { return view->CurLine(); }), 2);
    EXPECT_TRUE(Locked([&] { return view->IsModified(); }));

    std::vector<std::string> texts = shown.window->Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "新規タグを入力　行：1");
    // The difference depends on when the key arrived, so the text is compared up to that number.
    EXPECT_EQ(texts[1].rfind("タグを置換　行：2　時間差分：", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2], "新規タグを入力　行：3");
}

TEST_F(TagInputViewTest, StandardModeStampsStandardTagsNeverBelowZero)
{
    // Minus 100 minutes, far more than the song has played by then, so the sum is below zero and
    // the tag must be held at 00:00.
    globals.pref.timeOffset = -6000000;
    Load(lines({"Hello"}), kModeTagInputStd, 0);
    Press(" ");
    EXPECT_EQ(Lines(), lines({"[00:00]Hello"}));
    EXPECT_EQ(Locked([&] { return view->StatBarSymbol(); }), "秒タ");
}

TEST_F(TagInputViewTest, DeleteAndNudgesActOnTheSelectedLine)
{
    Load(lines({"[01:23]Hello", "[01:23:45]World", "plain"}), kModeTagInputExt, 0);
    Press("+");
    Locked([&] { return view->SetCurLine(1); });
    // A nudge leaves the selection where it is, so the Delete key that follows acts on this same
    // row.
    Press("-");
    EXPECT_EQ(Lines(), lines({"[01:24]Hello", "[01:23:44]World", "plain"}));
    Press("\x7f");
    EXPECT_EQ(Lines(), lines({"[01:24]Hello", "World", "plain"}));
    // Removing from a line without a tag still counts as an edit.
    Locked([&] { return view->SetCurLine(2); });
    Press("\x7f");
    // Nudging a line without a tag does nothing and says nothing.
    Press("+");
    EXPECT_EQ(Lines(), lines({"[01:24]Hello", "World", "plain"}));
    EXPECT_EQ(Locked([&] { return view->CurLine(); }), 2);
    // Five keys give four texts: the last nudge found no tag and posted none.
    EXPECT_EQ(shown.window->Texts(),
        (std::vector<std::string>{"タイムタグの時間を変更：1000 [ms]",
            "タイムタグの時間を変更：-10 [ms]", "タグを削除　行： 2", "タグを削除　行： 3"}));
}

TEST_F(TagInputViewTest, KeysWithoutASelectionChangeAndPostNothing)
{
    // New lines leave no row selected, whatever was selected before.
    Load(lines({"[01:23]Hello", "b"}), kModeTagInputExt, 1);
    // The same lines are set again with row 1 selected, which shows that the selection is dropped
    // even when the content is equal.
    Locked([&] { return view->SetLines(lines({"[01:23]Hello", "b"})); });
    EXPECT_EQ(Locked([&] { return view->CurLine(); }), -1);
    for (const char* key : {" ", "\x7f", "+", "-"})
        Press(key);
    EXPECT_EQ(Lines(), lines({"[01:23]Hello", "b"}));
    EXPECT_FALSE(Locked([&] { return view->IsModified(); }));
    EXPECT_TRUE(shown.window->Texts().empty());
}

TEST_F(TagInputViewTest, RowsShowThePreferencesColours)
{
    globals.pref.backgroundColor = {0, 0, 80, 255};
    globals.pref.activeBackColor = {90, 0, 0, 255};
    globals.pref.activeFrame = false;
    // Changed preferences take effect on the view through this call.
    Locked([&] { return view->SetAppearance(); });
    Load(lines({"a", "b", "c"}), kModeTagInputExt, 1);
    ASSERT_EQ(wait_for_idle(), B_OK);
    BRect selected = Locked([&] { return view->ItemFrame(1); });
    BRect plain = Locked([&] { return view->ItemFrame(2); });
    // The pixel lies to the right of the one-letter text and just below the row's top edge, so it
    // shows the background. The view sits at the window's origin, so its row frames serve as
    // window coordinates too.
    rgb_color selectedPixel = kit::harness::pixel_at(shown.window, BPoint(150, selected.top + 1));
    rgb_color plainPixel = kit::harness::pixel_at(shown.window, BPoint(150, plain.top + 1));
    EXPECT_EQ(selectedPixel.red, 90);
    EXPECT_EQ(plainPixel.blue, 80);
    EXPECT_EQ(plainPixel.red, 0);
}

} // namespace
