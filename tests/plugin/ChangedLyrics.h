#pragma once

#include <gtest/gtest.h>
#include <string>

#include "common/TempHome.h"
#include "host/RunningHost.h"

class BWindow;

namespace test {

// The player plays the demo song; the editor, which at its first start opens
// the demo song's lyrics, is given a lyrics file of two untagged lines, and
// Space has stamped the first, so it has unsaved changes.
struct ChangedLyrics {
    static constexpr const char* kTitle = "song.txt - Vorlane Editor";
    static constexpr const char* kText = "la\nli\n";

    ChangedLyrics();

    // Whether the editor's document has unsaved changes.
    bool Modified() const;
    // Whether the file holds the stamped first line and the second as it was.
    testing::AssertionResult SavedStamped() const;

    std::string path = temp_root() + "/song.txt";
    RunningHost host{{{RunningHost::DemoSong()}, {editor_addon()}, true}};
    // The editor's window showing the file; null when it did not show it.
    BWindow* window = nullptr;
    // Whether the stamp came through as an unsaved change.
    bool changed = false;
};

} // namespace test
