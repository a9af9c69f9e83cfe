#pragma once

#include <string>
#include <string_view>
#include <vector>
#include <support/SupportDefs.h>

// Word timing: a word tag <mm:ss.xx> stands right before the word it times, as
// the lyric players of the field read it: [00:12.34]<00:12.34>first <00:13.00>second.
// A word tag is read with ':' or '.' before its fraction and with two digits
// (hundredths) or three (milliseconds); one that is written new has '.' and
// hundredths.

struct TWordTag {
    // Where the tag stands in its line, and its bytes there.
    size_t at = 0;
    size_t length = 0;
    int32 time = 0;
    // 2 for hundredths, 3 for milliseconds.
    int digits = 2;
    char separator = '.';
};

// The largest time a word tag of three digits can show: <99:59.999>.
constexpr int32 kMaxWordTagTime = 5999999;

// Reads a word tag at text[at]; false when none stands there.
bool read_word_tag(std::string_view text, size_t at, TWordTag* tag);
// A new word tag's text: <mm:ss.xx> of time (separator before the hundredths),
// bounded to what it can show.
std::string word_tag_text(int32 time, char separator = '.');
// The text of tag moved to time, in tag's own form (separator, digits),
// bounded; bounded, when given, says whether the bound was reached.
std::string word_tag_text(const TWordTag& tag, int64 time, bool* bounded = nullptr);

// One word of a line, in byte offsets of the line: the word's own bytes
// [from, to), and the tag that times it when it has one.
struct TLineWord {
    size_t from = 0;
    size_t to = 0;
    bool timed = false;
    TWordTag tag;
};

// How many bytes the line's head takes: the bracketed head that counts as a
// time tag (as remove_time_tag strips it), 0 without one.
size_t line_head_length(const std::string& line);

// The words of the line after its head, in order. Words part at white space
// and wherever the text layout may break a row, so text of the wide scripts
// without spaces (Japanese, Chinese) falls into single characters, closing
// punctuation and small kana staying with the character before them. A word
// tag starts a word of its own: syllables timed one by one are words here.
std::vector<TLineWord> line_words(const std::string& line);

// Every word tag of the line, in order, also those that time no word (such as
// an end time after the last word).
std::vector<TWordTag> word_tags(const std::string& line);

// Moves every word tag of the line by step milliseconds, each in its own form;
// true when one stopped at a bound.
bool shift_word_tags(std::string* line, int64 step);
// Takes every word tag out of the line; true when there was one.
bool remove_word_tags(std::string* line);

// One word of a word-timed text as a display or a song's synchronised lyrics
// take it: its word tag's time (milliseconds, -1 for text before the first
// tag) and its text as the line shows it, tag removed, with the spaces that
// follow it.
struct TTimedWord {
    int32 time = -1;
    std::string text;
};

// The text cut at its word tags, read from its first byte: each tag starts a
// word, and text before the first is a word without a time. The texts put
// together give the text without its word tags.
std::vector<TTimedWord> read_timed_words(const std::string& text);

// True when the text holds at least one word tag.
bool has_word_tags(const std::string& text);
