#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <support/SupportDefs.h>
#include <sys/types.h>
#include <vector>

class TLineStore;

namespace tovali {
class TextDetector;
}

// The bytes of a lyrics file are read and decoded in blocks of this size.
constexpr size_t kLyricsBlockSize = 64 * 1024;

// Turns a lyrics file's bytes into lines while holding little more than the
// larger of the file's bytes and the lines: the bytes are read in blocks with
// detection running over them as they come, then each block is mended,
// converted and split straight into the lines and let go. The lines are the
// same, byte for byte, wherever the blocks are cut.
class LyricsDecoder {
public:
    // Reads up to size bytes at position into buffer; returns how many it read,
    // fewer or none where the data ends or cannot be read.
    using Reader = std::function<ssize_t(off_t position, char* buffer, size_t size)>;

    LyricsDecoder(Reader reader, size_t size, size_t blockSize = kLyricsBlockSize);
    // Bytes already in memory, which must outlive the decoder: its blocks are
    // views of them, copied only where the conversion rewrites them.
    explicit LyricsDecoder(std::string_view bytes, size_t blockSize = kLyricsBlockSize);

    // The bytes up to size or up to the first zero byte, whichever comes first,
    // as lines (lines is cleared first), with their line end and encoding: the
    // encoding is detected when readEncoding is 4, else it is readEncoding. A
    // conversion that would put the substitute byte in place of anything keeps
    // the bytes as they stand, as UTF-8; unexplained, when given, then tells
    // whether they hold bytes that are no UTF-8 either.
    void Decode(int32 readEncoding, std::list<std::string>* lines, int32* crType,
        int32* encoding, bool* unexplained = nullptr);
    void Decode(int32 readEncoding, TLineStore* lines, int32* crType, int32* encoding,
        bool* unexplained = nullptr);

private:
    struct Block {
        // Empty for a view of the bytes in memory.
        std::unique_ptr<char[]> storage;
        const char* view;
        size_t headroom;
        size_t size;

        const char* Data() const { return storage ? storage.get() + headroom : view; }
        // The bytes in storage of the block's own, with headroom before them.
        char* Writable();
    };

    void ReadBlocks(tovali::TextDetector* detector);
    // Hands each block to take in order and lets it go after; stops where take
    // returns false.
    template <typename Take>
    bool EachBlock(Take take);
    size_t LargestBlock() const;
    size_t TextBytesRead() const;
    // False when the platform refuses the conversion, or when it would
    // substitute a byte (substituted is then set).
    template <typename Lines>
    void DecodeInto(int32 readEncoding, Lines* lines, int32* crType, int32* encoding,
        bool* unexplained);
    template <typename Lines>
    bool ConvertBlocks(uint32 conversion, int32 crType, Lines* lines, bool* substituted);
    template <typename Lines>
    void SplitBlocks(int32 crType, Lines* lines);

    Reader fReader;
    const char* fBytes = nullptr;
    size_t fSize;
    size_t fBlockSize;
    // The blocks read, or for bytes in memory only how many of them are text:
    // views of them are cut as they are needed, so that no list of blocks is
    // allocated beside the lines.
    std::vector<Block> fBlocks;
    size_t fViewSize = 0;
};

// A reader of bytes held in memory, which must outlive it.
LyricsDecoder::Reader memory_reader(const std::string& bytes);
