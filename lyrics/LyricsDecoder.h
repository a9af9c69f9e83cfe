#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <support/SupportDefs.h>
#include <sys/types.h>
#include <vector>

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

    // The bytes up to size or up to the first zero byte, whichever comes first,
    // as lines (lines is cleared first), with their line end and encoding: the
    // encoding is detected when readEncoding is 4, else it is readEncoding.
    void Decode(int32 readEncoding, std::list<std::string>* lines, int32* crType,
        int32* encoding);

private:
    struct Block {
        std::unique_ptr<char[]> storage;
        size_t headroom;
        size_t size;

        char* Data() { return storage.get() + headroom; }
    };

    void ReadBlocks(tovali::TextDetector* detector);
    bool ConvertBlocks(uint32 conversion, int32 crType, std::list<std::string>* lines);
    void SplitBlocks(int32 crType, std::list<std::string>* lines);

    Reader fReader;
    size_t fSize;
    size_t fBlockSize;
    std::vector<Block> fBlocks;
};

// A reader of bytes held in memory, which must outlive it.
LyricsDecoder::Reader memory_reader(const std::string& bytes);
