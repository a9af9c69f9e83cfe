#pragma once

#include <string>
#include <string_view>
#include <support/SupportDefs.h>
#include <vector>

// The lyrics a song file carries in its own tags. MP3 (and WAV that already
// has an ID3v2 tag) hold them in ID3v2 SYLT, synchronised with line and word
// times, and USLT, the plain text; FLAC and Ogg Vorbis in the LYRICS comment,
// in the LRC form. Everything else of the file, its audio above all, stays as
// it was.
class TSongTags {
public:
    enum class Kind { None, Id3v2, XiphComment };

    // The kind of tag the song's file can take lyrics in, from its name and its
    // contents; None for a file that cannot hold them or cannot be read.
    static Kind KindOf(const std::string& path);

    // The lyrics the song carries: the synchronised ones when it has any, else
    // the LYRICS comment, else the plain ones. False when it carries none or
    // its tags cannot be read.
    static bool ReadLyrics(const std::string& path, std::vector<std::string>* lines);
    // The same for the bytes of a song file with that name.
    static bool ReadLyrics(const std::string& name, std::string_view bytes,
        std::vector<std::string>* lines);

    // Puts the lines into the song's tags in place of the lyrics it had. The
    // file is replaced only once the tagged copy is complete and reads back, so
    // a failure leaves it as it was.
    static status_t WriteLyrics(const std::string& path, const std::vector<std::string>& lines);
    // The same over bytes in memory: the tagged file into *bytes.
    static status_t WriteLyrics(const std::string& name, std::string* bytes,
        const std::vector<std::string>& lines);
};
