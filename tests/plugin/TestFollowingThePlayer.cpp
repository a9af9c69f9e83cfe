/*
 * Checks that the editor window travels with the player window. The distance between their top
 * left corners is measured, the player is moved, and the same distance is expected again, also
 * after the user has dragged the editor elsewhere. On another workspace the editor has to stay
 * put.
 */
#include <gtest/gtest.h>
#include <harness/Harness.h>
#include <interface/Window.h>

#include "common/Eventually.h"
#include "host/RunningHost.h"

using test::eventually;
using test::RunningHost;
namespace harness = kit::harness;

namespace {

BPoint left_top(BWindow* window)
{
    EXPECT_EQ(harness::wait_for_idle(), B_OK);
    // A window that cannot be locked gives (-1, -1).
    if (!window->Lock())
        return BPoint(-1, -1);
    BPoint where = window->Frame().LeftTop();
    window->Unlock();
    return where;
}

} // namespace

TEST(FollowingThePlayer, TheEditorKeepsTheOffsetTheUserGaveItButNotAcrossWorkspaces)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* editor = harness::find_window("New Lyrics - Vorlane Editor", 5000000);
    ASSERT_NE(editor, nullptr);
    BWindow* player = host.Window();
    BPoint offset = left_top(editor) - left_top(player);

    harness::move_window(player, left_top(player) + BPoint(30, 20));
    EXPECT_TRUE(eventually([&] { return left_top(editor) == left_top(player) + offset; }))
        << "moved with the player";

    harness::drag_window(editor, BPoint(420, 260));
    ASSERT_EQ(left_top(editor), BPoint(420, 260));
    // Measured anew, because the drag has replaced the offset from the start.
    offset = left_top(editor) - left_top(player);
    harness::move_window(player, left_top(player) + BPoint(-25, 15));
    EXPECT_TRUE(eventually([&] { return left_top(editor) == left_top(player) + offset; }))
        << "the dragged-to offset is kept";

    // The argument is a mask of workspaces: bit 1 alone is the second one.
    harness::move_window_to_workspaces(editor, 1 << 1);
    BPoint stays = left_top(editor);
    harness::move_window(player, left_top(player) + BPoint(40, 40));
    EXPECT_EQ(left_top(editor), stays) << "not while on another workspace";
}
