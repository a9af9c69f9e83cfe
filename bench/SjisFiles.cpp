/*
 * Builds Shift-JIS texts in memory, keeps them in temporary files, and loads such a file either
 * through load_lyrics or by a bare read, iconv and split. Each file getter holds a function-local
 * static: its first call pays for building and writing, later calls return the same object, and
 * the files go when the statics are destroyed at normal exit. Three of the getters start from
 * sjis_text, while million_long_line_file makes its own lines. A getter called first inside a
 * timed loop would add that setup to the figure.
 */
#include "SjisFiles.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <memory>
#include <sys/stat.h>
#include <storage/Entry.h>
#include <unistd.h>

#include "lyrics/LyricsReader.h"

namespace bench {

namespace {

constexpr size_t kFileSize = 20 << 20;

std::string iconv_whole(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    // Three bytes out for each byte in is the widest case between these encodings: a half-width
    // katakana is one byte in CP932 and three in UTF-8.
    std::string out(in.size() * 3 + 16, '\0');
    char* source = const_cast<char*>(in.data());
    size_t sourceLeft = in.size();
    char* target = out.data();
    size_t targetLeft = out.size();
    iconv(cd, &source, &sourceLeft, &target, &targetLeft);
    iconv_close(cd);
    // iconv has lowered targetLeft by what it wrote, so this cuts off the unused tail.
    out.resize(out.size() - targetLeft);
    return out;
}

} // namespace

SjisFile::SjisFile(const std::string& text) : fSize(text.size())
{
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char folder[] = "/tmp/bench_lyrics_XXXXXX";
    fFolder = mkdtemp(folder);
    fPath = fFolder + "/lyrics.txt";
    FILE* file = std::fopen(fPath.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    BEntry(fPath.c_str()).GetRef(&fRef);
}

SjisFile::~SjisFile()
{
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(fPath.c_str());
    rmdir(fFolder.c_str());
}

const std::string& sjis_text()
{
    static const std::string text = [] {
        const std::string line = "[01:23:45]\xE6\xAD\x8C\xE8\xA9\x9E\xE3\x81\xAE\xE8\xA1\x8C "
                                 "\xEF\xBE\x8A\xEF\xBE\x9D\xEF\xBD\xB6\xEF\xBD\xB8 lyrics line\r\n";
        std::string utf8;
        // The limit counts UTF-8 bytes, before conversion: a line takes 49 bytes here and 37 in
        // CP932.
        while (utf8.size() < kFileSize)
            utf8 += line;
        return iconv_whole("CP932", "UTF-8", utf8);
    }();
    return text;
}

const SjisFile& sjis_file()
{
    static const SjisFile file(sjis_text());
    return file;
}

const SjisFile& short_file()
{
    // Eight whole lines of 37 bytes make 296, so the text ends with "[01:" of a ninth line, cut
    // between ASCII characters and without a line end.
    static const SjisFile file(sjis_text().substr(0, 300));
    return file;
}

const SjisFile& million_line_file()
{
    static const SjisFile file([] {
        const std::string& text = sjis_text();
        std::string lines;
        size_t start = 0;
        for (int count = 0; count < 1000000; count++) {
            size_t end = text.find('\n', start);
            // The text ends in LF, so the search fails only once start has reached its end;
            // copying then begins again at the first line.
            if (end == std::string::npos) {
                start = 0;
                end = text.find('\n', start);
            }
            lines.append(text, start, end + 1 - start);
            start = end + 1;
        }
        return lines;
    }());
    return file;
}

const SjisFile& million_long_line_file()
{
    static const SjisFile file([] {
        // A tag, eighteen kanji and kana, and four half-width katakana: 53 bytes.
        const std::string line = "[01:23:45]"
                                 "\xE5\xA4\x9C\xE7\xA9\xBA\xE3\x81\xAB\xE6\xB5\xAE\xE3\x81\x8B"
                                 "\xE3\x81\xB6\xE6\x98\x9F\xE3\x82\x92\xE6\x95\xB0\xE3\x81\x88"
                                 "\xE3\x81\xA6\xE5\x90\x9B\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D"
                                 "\xE3\x82\x92\xE5\x91\xBC\xE3\x81\xB6 "
                                 "\xEF\xBE\x8A\xEF\xBE\x9D\xEF\xBD\xB6\xEF\xBD\xB8\r\n";
        std::string utf8;
        utf8.reserve(line.size() * 1000000);
        for (int count = 0; count < 1000000; count++)
            utf8 += line;
        return iconv_whole("CP932", "UTF-8", utf8);
    }());
    return file;
}

std::list<std::string> load(const SjisFile& file)
{
    std::list<std::string> lines;
    // Set anew on each call, so that nothing one load detected is carried into the next.
    int32 crType = -1;
    int32 encoding = -1;
    load_lyrics(file.Ref(), &lines, &crType, &encoding, 4);
    return lines;
}

void memchr_split(const char* text, size_t size, std::list<std::string>* lines)
{
    const char* end = text + size;
    for (const char* start = text; start < end;) {
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
        const char* stop = lf != nullptr ? lf : end;
        // The test stop > start keeps an empty line from looking at the byte before it. "a\r\n\nb"
        // gives "a", "" and "b"; a CR that ends the text without an LF is dropped too.
        lines->emplace_back(start, stop > start && stop[-1] == '\r' ? stop - 1 : stop);
        // Without a last LF this steps past end and stops the loop; with one it lands on end, so
        // no empty line is added.
        start = stop + 1;
    }
}

std::list<std::string> load_floor(const SjisFile& file)
{
    int fd = open(file.Path().c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    fstat(fd, &info);
    const size_t size = size_t(info.st_size);
    std::unique_ptr<char[]> raw(new char[size]);
    ssize_t got = read(fd, raw.get(), size);
    close(fd);
    std::unique_ptr<char[]> utf8(new char[size * 3]);
    iconv_t cd = iconv_open("UTF-8", "CP932");
    char* source = raw.get();
    // A failed read returns -1, which as a size_t would be huge; it counts as no input and gives
    // an empty list.
    size_t sourceLeft = got > 0 ? size_t(got) : 0;
    char* target = utf8.get();
    size_t targetLeft = size * 3;
    iconv(cd, &source, &sourceLeft, &target, &targetLeft);
    iconv_close(cd);
    std::list<std::string> lines;
    // iconv has moved target to the end of its output, so the difference is the length of the
    // UTF-8 text.
    memchr_split(utf8.get(), size_t(target - utf8.get()), &lines);
    return lines;
}

} // namespace bench
