#include "lyrics/LyricsReader.h"

#include <memory>
#include <storage/File.h>
#include <string_view>
#include <textencoding/UTF8.h>

#include "framework/TVLString.h"
#include "lyrics/LineSplitter.h"
#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsText.h"
#include "lyrics/WholeConversion.h"

namespace {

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

// The bytes of a file, zero-terminated, in a buffer that is not filled first.
struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

// The whole file; a read that delivers less ends the bytes where the data ends.
bool read_whole_file(const entry_ref& ref, FileBytes* bytes)
{
    BFile file(&ref, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return false;
    off_t size = 0;
    if (file.GetSize(&size) != B_OK || size < 0)
        size = 0;
    bytes->data.reset(new char[size_t(size) + 1]);
    ssize_t read = size > 0 ? file.Read(bytes->data.get(), size_t(size)) : 0;
    bytes->size = read > 0 ? size_t(read) : 0;
    bytes->data[bytes->size] = '\0';
    return true;
}

// Decodes the zero-terminated text of size bytes, working in place: the line
// ends are mended within the text, and a conversion goes piece by piece straight
// into the lines, so no second copy of the whole text is ever held.
void decode_text(char* text, size_t size, int32 readEncoding, std::list<std::string>* lines,
    int32* crType, int32* encoding)
{
    *crType = tovali::detect_cr_type(text);
    *encoding = readEncoding == kEncodingDetect
        ? encoding_of_charset(tovali::detect_charset(text))
        : readEncoding;
    const std::string_view normalized(text, normalize_line_ends_in_place(text, size, *crType));
    lines->clear();
    if (*encoding != kEncodingUTF8) {
        LineSplitter splitter(lines);
        if (convert_pieces_to_utf8(cvt_enum_ec_to_bconv(*encoding), normalized,
                [&splitter](std::string_view piece) { splitter.Add(piece); })) {
            splitter.Finish();
            return;
        }
        lines->clear();
    }
    LineSplitter splitter(lines);
    splitter.Add(normalized);
    splitter.Finish();
}

} // namespace

void decode_lyrics(const std::string& bytes, int32 readEncoding, std::list<std::string>* lines,
    int32* crType, int32* encoding)
{
    std::string text = bytes;
    decode_text(text.data(), text.size(), readEncoding, lines, crType, encoding);
}

bool load_lyrics(const entry_ref& ref, std::list<std::string>* lines, int32* crType,
    int32* encoding, int32 readEncoding)
{
    FileBytes bytes;
    if (!read_whole_file(ref, &bytes))
        return false;
    decode_text(bytes.data.get(), bytes.size, readEncoding, lines, crType, encoding);
    return true;
}
