/*
 * Checks the seeking, reading, writing and resizing of the two in-memory streams: BMallocIO, which
 * grows as needed, and BMemoryIO, which is bound to a buffer of the caller. Seek, Read and Write
 * share a position, while ReadAt and WriteAt take their own offset.
 */
#include <support/DataIO.h>
#include <support/MallocIO.h>
#include <support/MemoryIO.h>

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string read_all(BPositionIO& stream)
{
    std::string text;
    // The buffer is small on purpose, so that longer contents take several reads. The stream is
    // left at its end.
    char buffer[4];
    stream.Seek(0, SEEK_SET);
    for (ssize_t read; (read = stream.Read(buffer, sizeof(buffer))) > 0;)
        text.append(buffer, size_t(read));
    return text;
}

} // namespace

TEST(DataIO, SeekModesAndBounds)
{
    BMallocIO stream;
    stream.Write("0123456789", 10);
    // The cases build on each other: position 3, plus 2 is 5, then 10 - 1 = 9 and 10 + 5 = 15. The
    // failing ones must leave 15 untouched.
    struct Case {
        off_t offset;
        uint32 mode;
        off_t expected;
    } cases[] = {
        {3, SEEK_SET, 3},
        {2, SEEK_CUR, 5},
        {-1, SEEK_END, 9},
        {5, SEEK_END, 15},
        {-20, SEEK_CUR, B_BAD_VALUE},
        {-1, SEEK_SET, B_BAD_VALUE},
        {INT64_MAX, SEEK_END, B_BAD_VALUE},
        {0, 77, B_BAD_VALUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stream.Seek(c.offset, c.mode), c.expected) << c.offset << " " << c.mode;
    EXPECT_EQ(stream.Position(), 15);
    off_t size = 0;
    EXPECT_EQ(stream.GetSize(&size), B_OK);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(stream.Position(), 15);
}

TEST(DataIO, MallocIOGrowsAndFillsGaps)
{
    BMallocIO stream;
    stream.SetBlockSize(3);
    EXPECT_EQ(stream.Write("abc", 3), 3);
    // Writing at 5 behind "abc" fills bytes 3 and 4 with zeros and leaves the position at 3.
    EXPECT_EQ(stream.WriteAt(5, "z", 1), 1);
    EXPECT_EQ(stream.BufferLength(), 6u);
    EXPECT_EQ(std::memcmp(stream.Buffer(), "abc\0\0z", 6), 0);
    EXPECT_EQ(stream.Position(), 3);

    char buffer[8];
    // Eight bytes are asked for, but only two remain after offset 4.
    EXPECT_EQ(stream.ReadAt(4, buffer, 8), 2);
    EXPECT_EQ(stream.ReadAt(6, buffer, 8), 0);
    EXPECT_EQ(stream.ReadAt(-1, buffer, 8), B_BAD_VALUE);
    EXPECT_EQ(stream.WriteAt(-1, "x", 1), B_BAD_VALUE);
    EXPECT_EQ(stream.WriteAt(INT64_MAX, "xy", 2), B_BAD_VALUE);
    EXPECT_EQ(stream.WriteAt(0, nullptr, 1), B_BAD_VALUE);
    EXPECT_EQ(stream.SetSize(2), B_OK);
    EXPECT_EQ(read_all(stream), "ab");
    EXPECT_EQ(stream.SetSize(-1), B_BAD_VALUE);
}

TEST(DataIO, MemoryIOStaysInsideItsBuffer)
{
    char bytes[6] = "hello";
    BMemoryIO stream(bytes, 5);
    EXPECT_EQ(read_all(stream), "hello");
    // Only "LO" fits into the five bytes; the null in the sixth stays intact.
    EXPECT_EQ(stream.WriteAt(3, "LOWORLD", 7), 2);
    EXPECT_STREQ(bytes, "helLO");
    EXPECT_EQ(stream.WriteAt(5, "x", 1), 0);
    EXPECT_EQ(stream.SetSize(2), B_OK);
    EXPECT_EQ(read_all(stream), "he");
    EXPECT_EQ(stream.Seek(0, SEEK_END), 2);
    // A shrunken stream may grow again up to the buffer's five bytes, but not to six.
    EXPECT_EQ(stream.Write("y", 1), 1);
    EXPECT_EQ(read_all(stream), "hey");
    EXPECT_EQ(stream.SetSize(6), B_BAD_VALUE);

    const char text[] = "read only";
    BMemoryIO readOnly(static_cast<const void*>(text), 9);
    EXPECT_EQ(readOnly.Write("x", 1), B_NOT_ALLOWED);
    EXPECT_EQ(readOnly.WriteAt(0, "x", 1), B_NOT_ALLOWED);
    EXPECT_EQ(readOnly.SetSize(2), B_NOT_ALLOWED);
    EXPECT_EQ(read_all(readOnly), "read only");
    off_t size = 0;
    EXPECT_EQ(readOnly.GetSize(&size), B_OK);
    EXPECT_EQ(size, 9);
}
