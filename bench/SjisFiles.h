#pragma once

#include <list>
#include <storage/EntryRef.h>
#include <string>

// The Shift-JIS lyrics files the lyrics benchmarks load: a song's tagged lines
// with kanji, half-width katakana and CR-LF, in files written once per program.
namespace bench {

class SjisFile {
public:
    explicit SjisFile(const std::string& text);
    ~SjisFile();
    SjisFile(const SjisFile&) = delete;
    SjisFile& operator=(const SjisFile&) = delete;

    const std::string& Path() const { return fPath; }
    const entry_ref& Ref() const { return fRef; }
    size_t Size() const { return fSize; }

private:
    size_t fSize;
    std::string fFolder;
    std::string fPath;
    entry_ref fRef;
};

// About 20 MB of such lines.
const std::string& sjis_text();
const SjisFile& sjis_file();
// About 300 bytes: a short song's lyrics.
const SjisFile& short_file();
// A million lines of 37 bytes, and a million of 53 bytes (a sung line of
// eighteen kanji and kana).
const SjisFile& million_line_file();
const SjisFile& million_long_line_file();

// load_lyrics of file, detecting its encoding.
std::list<std::string> load(const SjisFile& file);

// The lines of text split at LF, each without the CR before its LF.
void memchr_split(const char* text, size_t size, std::list<std::string>* lines);
// Reading the file, one iconv pass into a buffer that is not filled first, and
// splitting into the same list: the least any loader of the file must do.
std::list<std::string> load_floor(const SjisFile& file);

} // namespace bench
