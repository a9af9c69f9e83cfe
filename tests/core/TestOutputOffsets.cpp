/*
 * Checks that offsets are stored per output name, through the kept set and through an archive that
 * pairs names with offsets by position.
 */
#include "core/OutputOffsets.h"

#include <app/Message.h>
#include <gtest/gtest.h>

TEST(OutputOffsets, EachOutputKeepsItsOwnOffsetAndAnUnnamedOneIsAnOutputOfItsOwn)
{
    EXPECT_EQ(TOutputOffsets::Kept().OffsetOf("pulsesink"), 0);
    ASSERT_TRUE(TOutputOffsets::Keep("pulsesink", 180));
    ASSERT_TRUE(TOutputOffsets::Keep("alsasink:hw:1", -25));
    ASSERT_TRUE(TOutputOffsets::Keep("", 60));
    // A second Keep for the same name replaces 180 with 150 and leaves the others alone.
    ASSERT_TRUE(TOutputOffsets::Keep("pulsesink", 150));
    TOutputOffsets kept = TOutputOffsets::Kept();
    EXPECT_EQ(kept.OffsetOf("pulsesink"), 150);
    EXPECT_EQ(kept.OffsetOf("alsasink:hw:1"), -25);
    EXPECT_EQ(kept.OffsetOf(""), 60);
    EXPECT_EQ(kept.OffsetOf("fakesink"), 0);
}

TEST(OutputOffsets, AnArchiveWithAnOutputWithoutItsOffsetKeepsTheWholePairs)
{
    BMessage archive;
    archive.AddString("Output", "pulsesink");
    archive.AddInt32("Offset", 90);
    // This name has no offset at its index, so it reads as 0, like an unknown output, while the
    // pair before it survives.
    archive.AddString("Output", "alsasink");
    TOutputOffsets offsets;
    offsets.Unarchive(archive);
    EXPECT_EQ(offsets.OffsetOf("pulsesink"), 90);
    EXPECT_EQ(offsets.OffsetOf("alsasink"), 0);
}
