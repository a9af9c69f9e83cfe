#pragma once

#include <string>
#include <support/SupportDefs.h>
#include <vector>

// One word of a word-timed line: its word tag's time (milliseconds, -1 for a
// word without one) and its text as the line shows it, tag removed, with the
// spaces that follow it.
struct TTimedWord {
    int32 time = -1;
    std::string text;
};

// The words of a line's text after its line tag: a word tag <mm:ss.xx> (either
// separator, two or three fraction digits, or none) starts a word; text before
// the first tag is a word without a time. A '<' that does not open a valid tag
// is text. The texts put together give the line without its word tags.
std::vector<TTimedWord> read_timed_words(const std::string& text);

// True when the text holds at least one word tag.
bool has_word_tags(const std::string& text);

// The line with the ':' before the hundredths of its line tag and of each word
// tag written as '.', the form most players read.
std::string dotted_tags(const std::string& line);

// A word tag for the time, in the line tags' extended form.
std::string word_tag(int32 time);
