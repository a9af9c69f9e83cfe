/*
 * Hands lyrics bytes to a LyricsDecoder, either from a string in memory or from an open file
 * through a read callback, and the decoder's Decode fills the lines and the outputs. Both
 * load_lyrics overloads forward to one template, so a list and a TLineStore are filled by the same
 * steps.
 */
#include "lyrics/LyricsReader.h"

#include <storage/File.h>

#include "lyrics/LyricsDecoder.h"

void decode_lyrics(const std::string& bytes, int32 readEncoding, std::list<std::string>* lines,
    int32* crType, int32* encoding, bool* unexplained)
{
    LyricsDecoder decoder{std::string_view(bytes)};
    decoder.Decode(readEncoding, lines, crType, encoding, unexplained);
}

namespace {

template <typename Lines>
bool load_lines(const entry_ref& ref, Lines* lines, int32* crType, int32* encoding,
    int32 readEncoding, bool* unexplained)
{
    BFile file(&ref, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return false;
    off_t size = 0;
    // A size that cannot be had counts as 0: the decoder then sees an empty file and the load
    // still returns true.
    if (file.GetSize(&size) != B_OK || size < 0)
        size = 0;
    // The callback refers to file, so file must stay declared before decoder and outlive it.
    LyricsDecoder decoder(
        [&file](off_t position, char* buffer, size_t count) {
            return file.ReadAt(position, buffer, count);
        },
        size_t(size));
    decoder.Decode(readEncoding, lines, crType, encoding, unexplained);
    return true;
}

} // namespace

bool load_lyrics(const entry_ref& ref, std::list<std::string>* lines, int32* crType,
    int32* encoding, int32 readEncoding, bool* unexplained)
{
    return load_lines(ref, lines, crType, encoding, readEncoding, unexplained);
}

bool load_lyrics(const entry_ref& ref, TLineStore* lines, int32* crType, int32* encoding,
    int32 readEncoding, bool* unexplained)
{
    return load_lines(ref, lines, crType, encoding, readEncoding, unexplained);
}
