#pragma once

#include <string>
#include <string_view>
#include <support/SupportDefs.h>

// A time tag leads a lyrics line: [mm:ss] (standard, one-second steps) or
// [mm:ss:cc] (extended, hundredths of a second). Times are milliseconds from the
// start of the song. A tag counts only at byte 0 of a line.

// The largest time a tag can show: [99:59:99].
constexpr int32 kMaxTagTime = 5999990;

// Reads the tag at the head of text by fixed byte positions. False (and both
// outputs untouched) when text is shorter than 7 bytes or does not start with '['.
// Hundredths are read only after a ':' or '.' at byte 6, so what a standard tag
// is followed by never changes its time.
bool time_tag_to_time(std::string_view text, int32* time, bool* extended);

// Replaces tag with the text of time, bounded to 0..kMaxTagTime; always true.
bool time_to_time_tag(int32 time, std::string* tag, bool extended);
// The same with separator (':' or '.') before the hundredths of an extended
// tag: [mm:ss.cc] is the form most players read.
bool time_to_time_tag(int32 time, std::string* tag, bool extended, char separator);

// The separators a new extended tag may have, by their number in the
// preference and the save panel's menu.
enum : int32 {
    kTagSeparatorColon = 0,
    kTagSeparatorDot = 1,
};
char tag_separator_char(int32 separator);

// Erases a bracketed head (byte 0 up to the first ']') from line, if it has one.
void remove_time_tag(std::string* line);
