#pragma once

#include <string>
#include <support/SupportDefs.h>

#include "editor/TagEditResult.h"

// The tag commands of the tag-input view, one line at a time. A line has a tag
// when time_tag_to_time reads one at its head; whatever follows the tag stays
// byte for byte. Line numbers in status texts count from 1 (lineIndex + 1).

// Replaces the tag at the head of line (or, without one, puts one in front) by a
// tag for time in the given form, separator (':' or '.') before the hundredths
// of an extended tag. Times outside what a tag can show are written at the
// nearest bound; true when that happened.
bool put_head_tag(std::string* line, int64 time, bool extended, char separator = ':');

// Gives the extended tag at the head of line ([mm:ss:cc] or [mm:ss.cc], digits
// in every field) separator before its hundredths; true when that changed it.
bool set_head_separator(std::string* line, char separator);

// Space: the time position + offset, never below 0, in the extended or standard
// form. The status names an inserted tag, or a replaced one with the difference
// new time minus old time in milliseconds.
TTagEditResult stamp_line_tag(std::string* line, int32 lineIndex, int32 position, int32 offset,
    bool extended, char separator = ':');

// Delete: strips any bracketed head; applied (and reported) even when the line
// had none.
TTagEditResult remove_line_tag(std::string* line, int32 lineIndex);

// "+" or "-": moves the tag by one step of its own form, 10 ms for an extended
// tag and 1000 ms for a standard one, keeping the form. Not applied for a line
// without a tag or any other direction. The status reports the step as asked,
// even when the tag stopped at a bound.
TTagEditResult nudge_line_tag(std::string* line, char direction, char separator = ':');
