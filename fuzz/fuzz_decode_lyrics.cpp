#include <cstdlib>
#include <string>
#include <vector>

#include "lyrics/LineStore.h"
#include "lyrics/LyricsDecoder.h"
#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsReader.h"
#include "lyrics/LyricsText.h"
#include "lyrics/LyricsWriter.h"

// The whole reading path of a lyrics file's bytes: detection or a fixed encoding
// (the first byte chooses), line ends, conversion and splitting, which must give
// the same lines when the bytes come in blocks of a few bytes (the first byte
// chooses how many), and where nothing is converted the same lines as the bytes
// with their line ends rewritten; then writing the lines back in the encoding
// that was found. A compact line store gets the same lines as a list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int32 readEncodings[] = {4, 0, 1, 2, 7};
    int32 readEncoding = readEncodings[data[0] % 5];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    std::list<std::string> lines;
    int32 crType = -1;
    int32 encoding = -1;
    decode_lyrics(bytes, readEncoding, &lines, &crType, &encoding);
    if (crType < 0 || crType > 2)
        std::abort();
    for (const std::string& line : lines) {
        if (line.find('\n') != std::string::npos || line.find('\0') != std::string::npos)
            std::abort();
    }

    // Text taken as UTF-8 is its bytes with their line ends rewritten, split at LF.
    if (encoding == kEncodingUTF8) {
        std::list<std::string> expected;
        text_to_lines(normalize_line_ends(bytes, crType).c_str(), &expected);
        if (expected != lines)
            std::abort();
    }

    std::list<std::string> inBlocks;
    int32 blockCRType = -1;
    int32 blockEncoding = -1;
    LyricsDecoder decoder(memory_reader(bytes), bytes.size(), 1 + data[0] / 5 % 13);
    decoder.Decode(readEncoding, &inBlocks, &blockCRType, &blockEncoding);
    if (inBlocks != lines || blockCRType != crType || blockEncoding != encoding)
        std::abort();

    // The compact store the editor loads into holds the same lines.
    TLineStore stored;
    int32 storedCRType = -1;
    int32 storedEncoding = -1;
    LyricsDecoder(memory_reader(bytes), bytes.size(), 1 + data[0] / 5 % 13)
        .Decode(readEncoding, &stored, &storedCRType, &storedEncoding);
    if (!(stored == std::vector<std::string>(lines.begin(), lines.end()))
        || storedCRType != crType || storedEncoding != encoding)
        std::abort();
    encode_lyrics(lines, crType, encoding);
    return 0;
}
