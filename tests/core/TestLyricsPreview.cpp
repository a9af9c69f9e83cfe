/*
 * Drives a TLyricsPreview with the messages its own static functions build, checking that edits
 * apply in turn and that a message which does not fit empties the preview.
 */
#include <app/Message.h>
#include <gtest/gtest.h>

#include "core/LyricsPreview.h"

namespace {

using Lines = std::vector<std::string>;

} // namespace

TEST(LyricsPreview, FollowsChangesOfItsFileAndLetsGoWhenOutOfStepOrEnded)
{
    TLyricsPreview preview;
    ASSERT_TRUE(preview.Apply(TLyricsPreview::Whole("/a.txt", {"one", "two", "three"})));
    Lines typed = {"x", "TWO", "y"};
    // The numbers are first line, lines removed, then first and count taken from typed. The lines
    // go from one, two, three to one, TWO, three, then gain y, then lose one.
    ASSERT_TRUE(preview.Apply(TLyricsPreview::Replaced("/a.txt", 1, 1, typed, 1, 1)));
    ASSERT_TRUE(preview.Apply(TLyricsPreview::Replaced("/a.txt", 3, 0, typed, 2, 1)));
    ASSERT_TRUE(preview.Apply(TLyricsPreview::Replaced("/a.txt", 0, 1, typed, 0, 0)));
    EXPECT_EQ(preview.Lines(), (Lines{"TWO", "three", "y"}));
    // Another file's end leaves this one's lines.
    EXPECT_TRUE(preview.Apply(TLyricsPreview::Ended("/b.txt")));
    EXPECT_EQ(preview.Path(), "/a.txt");

    // A range past the last line, a change to another file, and a whole text without a path.
    const BMessage kOutOfStep[] = {
        TLyricsPreview::Replaced("/a.txt", 2, 2, typed, 0, 0),
        TLyricsPreview::Replaced("/b.txt", 0, 0, typed, 0, 1),
        TLyricsPreview::Whole("", {"x"}),
    };
    for (const BMessage& message : kOutOfStep) {
        // A refused message clears the preview, so each case starts from a fresh copy.
        TLyricsPreview copy = preview;
        EXPECT_FALSE(copy.Apply(message));
        EXPECT_FALSE(copy.IsActive());
        EXPECT_TRUE(copy.Lines().empty());
    }
    EXPECT_TRUE(preview.Apply(TLyricsPreview::Ended("/a.txt")));
    EXPECT_FALSE(preview.IsActive());
}
