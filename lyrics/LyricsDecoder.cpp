#include "lyrics/LyricsDecoder.h"

#include <algorithm>
#include <malloc.h>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <textencoding/UTF8.h>
#include <textencoding/Utf8Sequence.h>

#include "framework/TextDetector.h"
#include "lyrics/LineSplitter.h"
#include "lyrics/LineStore.h"
#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsText.h"
#include "lyrics/WholeConversion.h"

namespace {

// Room before each block's bytes for the few bytes of a character that the
// conversion of the block before left cut off at its end.
constexpr size_t kHeadroom = 16;
// Room per source byte: a single-byte katakana grows to three UTF-8 bytes, the
// most any character grows. Were the room ever short, the conversion would only
// stop early and go on from there.
constexpr size_t kGrowth = 3;
constexpr size_t kSlack = 16;
// A file this large leaves enough freed blocks to be worth giving back.
constexpr size_t kReleasedToSystem = size_t(16) << 20;
// Blocks stay small enough for the conversion's 32-bit lengths.
constexpr size_t kLargestBlock = size_t(1) << 28;

int32 encoding_of_charset(uint32 charset)
{
    switch (charset) {
        case B_JIS_CONVERSION:
            return kEncodingJIS;
        case B_SJIS_CONVERSION:
            return kEncodingShiftJIS;
        default:
            return kEncodingUTF8;
    }
}

size_t count_substitutes(std::string_view bytes)
{
    return size_t(std::count(bytes.begin(), bytes.end(), kLyricsSubstitute));
}

bool is_utf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const uint8*>(text.data());
    for (size_t left = text.size(); left > 0;) {
        const int length = kit::utf8_sequence_length(p, left);
        if (length <= 0)
            return false;
        p += length;
        left -= size_t(length);
    }
    return true;
}

} // namespace

LyricsDecoder::LyricsDecoder(Reader reader, size_t size, size_t blockSize)
    : fReader(std::move(reader)),
      fSize(size),
      fBlockSize(std::clamp<size_t>(blockSize, 1, kLargestBlock))
{
}

LyricsDecoder::LyricsDecoder(std::string_view bytes, size_t blockSize)
    : LyricsDecoder(Reader(), bytes.size(), blockSize)
{
    fBytes = bytes.data();
}

char* LyricsDecoder::Block::Writable()
{
    if (!storage) {
        storage.reset(new char[kHeadroom + size]);
        std::memcpy(storage.get() + kHeadroom, view, size);
        headroom = kHeadroom;
    }
    return storage.get() + headroom;
}

void LyricsDecoder::Decode(int32 readEncoding, std::list<std::string>* lines, int32* crType,
    int32* encoding, bool* unexplained)
{
    DecodeInto(readEncoding, lines, crType, encoding, unexplained);
}

void LyricsDecoder::Decode(int32 readEncoding, TLineStore* lines, int32* crType, int32* encoding,
    bool* unexplained)
{
    DecodeInto(readEncoding, lines, crType, encoding, unexplained);
    // The blocks of a large file, let go one by one as their lines came, go
    // back to the system, not only to the heap.
    if (fSize >= kReleasedToSystem)
        malloc_trim(0);
}

template <typename Lines>
void LyricsDecoder::DecodeInto(int32 readEncoding, Lines* lines, int32* crType, int32* encoding,
    bool* unexplained)
{
    if (unexplained != nullptr)
        *unexplained = false;
    // The earlier lines go first, so that they are never held beside the bytes.
    lines->clear();
    using Looks = tovali::TextDetector::Looks;
    tovali::TextDetector detector(
        readEncoding == kEncodingDetect ? Looks::kLineEndsAndCharset : Looks::kLineEnds);
    ReadBlocks(&detector);
    *crType = detector.CRType();
    *encoding = readEncoding == kEncodingDetect ? encoding_of_charset(detector.Charset())
                                                : readEncoding;
    if constexpr (std::is_same_v<Lines, TLineStore>) {
        // UTF-8 lines take the bytes read less their line ends; converted
        // ones grow the store as they come.
        if (*encoding == kEncodingUTF8)
            lines->reserve(0, fViewSize + TextBytesRead());
    }
    if (*encoding != kEncodingUTF8) {
        bool substituted = false;
        if (ConvertBlocks(cvt_enum_ec_to_bconv(*encoding), *crType, lines, &substituted))
            return;
        // A conversion that fails, or that would turn even one byte into the
        // substitute, takes the bytes as they stand, so that a save gives back
        // every byte the user did not change; the blocks it let go are read
        // again.
        lines->clear();
        tovali::TextDetector again(Looks::kLineEnds);
        ReadBlocks(&again);
        if (substituted) {
            *encoding = kEncodingUTF8;
            SplitBlocks(*crType, lines);
            if (unexplained != nullptr)
                *unexplained = !std::all_of(lines->begin(), lines->end(),
                    [](std::string_view line) { return is_utf8(line); });
            return;
        }
    }
    SplitBlocks(*crType, lines);
}

void LyricsDecoder::ReadBlocks(tovali::TextDetector* detector)
{
    fBlocks.clear();
    fViewSize = 0;
    for (size_t position = 0; position < fSize && !detector->Ended();) {
        const size_t wanted = std::min(fBlockSize, fSize - position);
        if (fBytes != nullptr) {
            fViewSize += detector->Add(fBytes + position, wanted);
            position += wanted;
            continue;
        }
        Block block{std::unique_ptr<char[]>(new char[kHeadroom + wanted]), nullptr, kHeadroom, 0};
        const ssize_t got = fReader(off_t(position), block.Writable(), wanted);
        if (got <= 0)
            break;
        block.size = detector->Add(block.Data(), size_t(got));
        position += size_t(got);
        if (block.size > 0)
            fBlocks.push_back(std::move(block));
        if (size_t(got) < wanted)
            break;
    }
}

template <typename Take>
bool LyricsDecoder::EachBlock(Take take)
{
    for (size_t at = 0; at < fViewSize; at += fBlockSize) {
        Block view{nullptr, fBytes + at, 0, std::min(fBlockSize, fViewSize - at)};
        if (!take(view))
            return false;
    }
    for (Block& block : fBlocks) {
        if (!take(block))
            return false;
        block.storage.reset();
    }
    return true;
}

size_t LyricsDecoder::TextBytesRead() const
{
    size_t bytes = 0;
    for (const Block& block : fBlocks)
        bytes += block.size;
    return bytes;
}

size_t LyricsDecoder::LargestBlock() const
{
    size_t largest = std::min(fBlockSize, fViewSize);
    for (const Block& block : fBlocks)
        largest = std::max(largest, block.size);
    return largest;
}

template <typename Lines>
bool LyricsDecoder::ConvertBlocks(uint32 conversion, int32 crType, Lines* lines, bool* substituted)
{
    // The text's own substitute bytes (an ASCII control character every
    // encoding keeps) against those of the result: more in the result means a
    // byte the encoding does not explain.
    size_t ownSubstitutes = 0, resultSubstitutes = 0;
    const size_t roomSize = (LargestBlock() + kHeadroom) * kGrowth + kSlack;
    std::unique_ptr<char[]> room(new char[roomSize]);
    BasicLineSplitter<Lines> splitter(lines);
    std::string carry;
    int32 state = 0;
    const bool converted = EachBlock([&](Block& block) {
        block.size = normalize_line_ends_in_place(block.Writable(), block.size, crType);
        ownSubstitutes += count_substitutes(std::string_view(block.Data(), block.size));
        if (carry.size() > block.headroom) {
            std::unique_ptr<char[]> joined(new char[carry.size() + block.size]);
            std::memcpy(joined.get() + carry.size(), block.Data(), block.size);
            block = Block{std::move(joined), nullptr, carry.size(), block.size};
        }
        char* source = block.Writable() - carry.size();
        std::memcpy(source, carry.data(), carry.size());
        size_t left = carry.size() + block.size;
        while (left > 0) {
            int32 sourceLength = int32(left);
            int32 roomLength = int32(roomSize);
            if (convert_to_utf8(conversion, source, &sourceLength, room.get(), &roomLength, &state,
                    kLyricsSubstitute) != B_OK)
                return false;
            const std::string_view converted(room.get(), size_t(std::max(roomLength, int32(0))));
            resultSubstitutes += count_substitutes(converted);
            if (resultSubstitutes > ownSubstitutes) {
                *substituted = true;
                return false;
            }
            splitter.Add(converted);
            if (sourceLength <= 0)
                break;
            source += sourceLength;
            left -= std::min(size_t(sourceLength), left);
        }
        // What is left is a character cut off by the end of the block; it goes
        // in front of the next block's bytes.
        carry.assign(source, left);
        return true;
    });
    if (!converted)
        return false;
    // A character still incomplete where the text ends is no character.
    if (!carry.empty() || resultSubstitutes > ownSubstitutes) {
        *substituted = true;
        return false;
    }
    splitter.Finish();
    return true;
}

template <typename Lines>
void LyricsDecoder::SplitBlocks(int32 crType, Lines* lines)
{
    // The splitter leaves the CRs out itself, so that the bytes are never copied
    // to rewrite their line ends.
    using Splitter = BasicLineSplitter<Lines>;
    Splitter splitter(lines, crType == kCRTypeCR ? Splitter::CR::kEndsLine : Splitter::CR::kDrop);
    EachBlock([&splitter](Block& block) {
        splitter.Add(std::string_view(block.Data(), block.size));
        return true;
    });
    splitter.Finish();
}

LyricsDecoder::Reader memory_reader(const std::string& bytes)
{
    return [&bytes](off_t position, char* buffer, size_t size) -> ssize_t {
        const size_t at = std::min(size_t(position), bytes.size());
        const size_t count = std::min(size, bytes.size() - at);
        std::memcpy(buffer, bytes.data() + at, count);
        return ssize_t(count);
    };
}
