#include <gtest/gtest.h>
#include <interface/InterfaceDefs.h>

#include "EditorDriver.h"
#include "common/Eventually.h"
#include "host/RunningHost.h"

// A newcomer's first start on the demo song: the editor opens its lyrics by
// itself, not yet timed, says what Space does, and the first Space stamps a new
// tag on the first line while the song still has its lines to come.
TEST(FirstRun, TheDemoTeachesStampingFromTheFirstSpace)
{
    test::RunningHost host(
        {{test::RunningHost::DemoSong()}, {test::displayer_addon(), test::editor_addon()}, true});
    test::EditorDriver editor("Orbeat Demo.txt - Vorlane Editor");
    ASSERT_NE(editor.window, nullptr);
    EXPECT_NE(editor.StatusBar().find("Space: stamp a time tag"), std::string::npos)
        << editor.StatusBar();

    editor.Key(B_SPACE);
    EXPECT_TRUE(test::eventually([&] { return editor.StatusBar().find("New tag") != std::string::npos; }))
        << editor.StatusBar();
    EXPECT_EQ(editor.StatusBar().find("replaced"), std::string::npos) << editor.StatusBar();
}
