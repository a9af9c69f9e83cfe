#include <gtest/gtest.h>

#include <list>
#include <random>
#include <string>
#include <vector>

#include "lyrics/LineStore.h"
#include "lyrics/LyricsDecoder.h"
#include "lyrics/LyricsInfo.h"

namespace {

using Lines = std::vector<std::string>;

// A line of length bytes whose content tells where it came from.
std::string line_of(size_t length, char seed)
{
    std::string line(length, seed);
    for (size_t i = 0; i < length; i += 7)
        line[i] = char('a' + i % 26);
    return line;
}

// Random edits of every kind, each done to a store and to a vector of
// strings, which must hold the same lines throughout: lines changed in place,
// grown at the end of the block, copied from other lines of the same store,
// emptied, inserted, erased, and the block packed as waste builds up.
TEST(LineStore, RandomEditsHoldWhatAVectorOfStringsHolds)
{
    std::mt19937 random(29);
    TLineStore store;
    Lines expected;
    auto length = [&] {
        switch (random() % 8) {
        case 0: return size_t(0);
        case 1: return size_t(70000 + random() % 1000);
        default: return size_t(random() % 60);
        }
    };
    for (int step = 0; step < 4000; step++) {
        size_t size = expected.size();
        switch (size == 0 ? 0 : random() % 5) {
        case 0: {
            std::string line = line_of(length(), char('A' + step % 26));
            store.push_back(line);
            expected.push_back(line);
            break;
        }
        case 1: {
            size_t at = random() % size;
            std::string line = line_of(length(), char('a' + step % 26));
            store.Set(at, line);
            expected[at] = line;
            break;
        }
        case 2: {
            // A line set from a view of another line of the very same store.
            size_t at = random() % size, from = random() % size;
            std::string_view source = store[from];
            source = source.substr(0, source.size() - source.size() / 3);
            expected[at] = std::string(source);
            store.Set(at, source);
            break;
        }
        case 3: {
            size_t first = random() % (size + 1);
            size_t count = std::min(size - first, size_t(random() % 4));
            Lines with;
            for (size_t i = 0, n = random() % 4; i < n; i++)
                with.push_back(line_of(length(), char('0' + i)));
            store.Replace(first, count, with);
            expected.erase(expected.begin() + ptrdiff_t(first),
                expected.begin() + ptrdiff_t(first + count));
            expected.insert(expected.begin() + ptrdiff_t(first), with.begin(), with.end());
            break;
        }
        default: {
            size_t first = random() % size;
            size_t count = std::min(size - first, size_t(1 + random() % 3));
            store.Erase(first, count);
            expected.erase(expected.begin() + ptrdiff_t(first),
                expected.begin() + ptrdiff_t(first + count));
            break;
        }
        }
        ASSERT_EQ(store, expected) << "step " << step;
    }
    TLineStore copy(store);
    EXPECT_EQ(copy, expected);
    TLineStore moved(std::move(copy));
    EXPECT_EQ(moved, expected);
    EXPECT_TRUE(copy.empty());
}

// A line too long for the length kept beside its start holds its length in
// the block; it reads back whole, changes and goes like any other.
TEST(LineStore, ALineOfMoreThanSixteenMegabytesKeepsItsLength)
{
    const std::string longLine = line_of((size_t(1) << 24) + 5, 'L');
    TLineStore store{"before", "", "after"};
    store.Set(1, longLine);
    store.push_back(longLine);
    EXPECT_EQ(store, (Lines{"before", longLine, "after", longLine}));
    store.Set(3, "short again");
    store.Set(1, longLine.substr(0, 3));
    EXPECT_EQ(store, (Lines{"before", longLine.substr(0, 3), "after", "short again"}));
}

// The lines a file's bytes become are the same in a store as in a list, with
// every kind of line end and their mixes, empty lines, a last line without a
// line end, and a conversion from Shift-JIS, however the blocks are cut.
TEST(LineStore, ALoadGivesTheSameLinesAsAList)
{
    const std::string sjis = "[00:01:00]\x89\xCC\x8E\x8C\r\n\r\n\xB1\xB2\r\nlast";
    const std::vector<std::string> files{
        "",
        "one",
        "a\nb\n",
        "a\r\nb\r\n\r\nc",
        "a\rb\r\rc\r",
        "mixed\r\nends\nand\rcr\n",
        "\n\n\n",
        std::string(70000, 'x') + "\r\n" + std::string(3, 'y'),
        sjis,
    };
    for (const std::string& bytes : files) {
        for (size_t blockSize : {size_t(3), kLyricsBlockSize}) {
            std::list<std::string> list;
            TLineStore store{"stale"};
            int32 crType = -1, encoding = -1, storeCrType = -1, storeEncoding = -1;
            LyricsDecoder(memory_reader(bytes), bytes.size(), blockSize)
                .Decode(kEncodingDetect, &list, &crType, &encoding);
            LyricsDecoder(memory_reader(bytes), bytes.size(), blockSize)
                .Decode(kEncodingDetect, &store, &storeCrType, &storeEncoding);
            EXPECT_EQ(store, Lines(list.begin(), list.end()))
                << testing::PrintToString(bytes) << " in blocks of " << blockSize;
            EXPECT_EQ(storeCrType, crType);
            EXPECT_EQ(storeEncoding, encoding);
        }
    }
}

} // namespace
