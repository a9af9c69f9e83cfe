#pragma once

#include <string>
#include <support/SupportDefs.h>
#include <vector>

// The forms the document's lines take in a song's tags, without any tag library:
// the synchronised entries of an ID3v2 SYLT frame, the plain text of USLT and the
// LRC text of a LYRICS comment, and the way back to lines.

// One entry of synchronised lyrics: a time in milliseconds and its text. As the
// frame's convention has it, an entry that starts a line (all but the first)
// begins with a line feed, and one that starts a word with a space.
struct TSyncedEntry {
    uint32 time = 0;
    std::string text;

    bool operator==(const TSyncedEntry&) const = default;
};

// The entries of the timed lines: one per line, or one per word tag in a
// word-timed line. Lines without a line tag have no time and are left out.
std::vector<TSyncedEntry> synced_entries(const std::vector<std::string>& lines);

// Lines with extended line tags (and word tags where a line has several
// entries) from synchronised entries. Entries that mark no line starts at all
// are taken one line each, as many taggers write them.
std::vector<std::string> lines_from_synced(const std::vector<TSyncedEntry>& entries);

// Every line without its line and word tags, joined by line feeds.
std::string plain_lyrics(const std::vector<std::string>& lines);

// Every line with its tags in the dotted form, joined by line feeds.
std::string lrc_lyrics(const std::vector<std::string>& lines);

// The lines of a text, at LF, CR-LF or CR; a final line end ends the last line.
std::vector<std::string> split_lyrics_text(const std::string& text);
