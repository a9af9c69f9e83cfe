/*
 * Tests for flattening a BMessage into a BDataIO and reading it back. They check that messages
 * laid one after another come back one at a time, that transfers of a single byte are carried on
 * to the end, and that refused input leaves the receiving message as it was. Expected bytes come
 * from test::flatten and equality from test::same_content, so the stream calls are held to the
 * same format as those helpers.
 */
#include <app/Message.h>

#include <cstring>
#include <gtest/gtest.h>

#include <support/MallocIO.h>
#include <support/MemoryIO.h>
#include <support/String.h>

#include "MessageSamples.h"

namespace {

// A stream that moves at most one byte per call, as a pipe may.
class TTrickleIO : public BDataIO {
public:
    explicit TTrickleIO(std::string bytes = {}) : fBytes(std::move(bytes)) {}

    ssize_t Read(void* buffer, size_t size) override
    {
        // Zero tells the reader that the data has ended. fRead stops at the size, so the index
        // below stays in range.
        if (size == 0 || fRead == fBytes.size())
            return 0;
        static_cast<char*>(buffer)[0] = fBytes[fRead++];
        return 1;
    }
    ssize_t Write(const void* buffer, size_t size) override
    {
        if (size == 0)
            return 0;
        fBytes.push_back(static_cast<const char*>(buffer)[0]);
        return 1;
    }

    const std::string& Bytes() const { return fBytes; }

private:
    std::string fBytes;
    size_t fRead = 0;
};

// Overwrites four bytes in place, lowest byte first: 0xFFFFFFF0 at offset 8 puts F0 FF FF FF in
// bytes 8 to 11. The string must already reach offset + 4, since nothing here extends it.
void put_u32(std::string* flat, size_t offset, uint32 value)
{
    for (int i = 0; i < 4; i++)
        (*flat)[offset + i] = char(value >> (8 * i));
}

} // namespace

TEST(MessageStreams, AStreamHoldsExactlyTheFlattenedMessage)
{
    BMessage first = test::sample_message();
    BMessage second('scnd');
    second.AddString("text", BString("from a BString"));

    BMallocIO stream;
    ssize_t size = 0;
    ASSERT_EQ(first.Flatten(&stream, &size), B_OK);
    EXPECT_EQ(size, first.FlattenedSize());
    ASSERT_EQ(second.Flatten(&stream), B_OK);
    ASSERT_EQ(stream.BufferLength(), size_t(first.FlattenedSize() + second.FlattenedSize()));
    EXPECT_EQ(std::memcmp(stream.Buffer(), test::flatten(first).data(), size_t(size)), 0);

    // Reading takes one message and leaves the stream at the next.
    stream.Seek(0, SEEK_SET);
    BMessage back;
    ASSERT_EQ(back.Unflatten(&stream), B_OK);
    EXPECT_TRUE(test::same_content(back, first));
    ASSERT_EQ(back.Unflatten(&stream), B_OK);
    BString text;
    ASSERT_EQ(back.FindString("text", &text), B_OK);
    EXPECT_EQ(text, "from a BString");
    // The stream is used up, so the next read must fail; this copy records what the message held
    // before that.
    BMessage none = back;
    EXPECT_EQ(back.Unflatten(&stream), B_BAD_DATA);
    EXPECT_TRUE(test::same_content(back, none));
}

TEST(MessageStreams, ShortReadsAndWritesAreCompleted)
{
    BMessage message = test::sample_message();
    TTrickleIO out;
    ASSERT_EQ(message.Flatten(&out), B_OK);
    EXPECT_EQ(out.Bytes(), test::flatten(message));

    TTrickleIO in(out.Bytes());
    BMessage back;
    ASSERT_EQ(back.Unflatten(&in), B_OK);
    EXPECT_TRUE(test::same_content(back, message));
}

TEST(MessageStreams, DamagedStreamsAreRefusedAndChangeNothing)
{
    const std::string flat = test::flatten(test::sample_message());
    std::string truncated = flat.substr(0, flat.size() - 1);
    std::string huge = flat;
    put_u32(&huge, 8, 0xFFFFFFF0);
    std::string foreign = flat;
    foreign[0] = 'X';
    std::string tiny = flat.substr(0, 10);

    struct Case {
        const char* label;
        const std::string& bytes;
        status_t expected;
    };
    const Case cases[] = {
        {"truncated", truncated, B_BAD_DATA},
        {"size over the limit", huge, B_BAD_DATA},
        {"wrong magic", foreign, B_NOT_A_MESSAGE},
        {"shorter than a header", tiny, B_BAD_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BMemoryIO stream(c.bytes.data(), c.bytes.size());
        // Content of its own shows that a failed Unflatten neither clears the message nor leaves
        // part of the new one in it: the code, the field and the count of one name must all
        // survive.
        BMessage message('keep');
        message.AddInt32("kept", 1);
        EXPECT_EQ(message.Unflatten(&stream), c.expected);
        EXPECT_EQ(message.what, uint32('keep'));
        EXPECT_TRUE(message.HasInt32("kept"));
        EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);
    }
}

TEST(MessageStreams, AFullStreamFailsTheFlatten)
{
    BMessage message = test::sample_message();
    // One byte less than the message needs, so the failure can only come from running out of room
    // at the end.
    std::string buffer(size_t(message.FlattenedSize()) - 1, '\0');
    BMemoryIO stream(buffer.data(), buffer.size());
    EXPECT_EQ(message.Flatten(&stream), B_IO_ERROR);
    EXPECT_EQ(message.Flatten(static_cast<BDataIO*>(nullptr)), B_BAD_VALUE);
}
