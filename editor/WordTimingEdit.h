#pragma once

#include <string>
#include <support/SupportDefs.h>

#include "editor/TagEditResult.h"

// The keys of the word-timing mode, one line at a time: Space times the next
// word, "+"/"-" move the word timed last, Delete takes the word tags out. Line
// numbers in status texts count from 1 (lineIndex + 1).

struct TWordStampResult {
    TTagEditResult edit;
    // No word of the line is left untimed: the selection goes on to the next
    // line.
    bool lineDone = false;
};

// Space: a word tag for position + offset (never below 0) before the first
// untimed word of the line. A line without a line tag gets one of the same time
// in the extended form, with separator before its hundredths. A line with no
// untimed word is not changed and is done.
TWordStampResult stamp_next_word(std::string* line, int32 lineIndex, int32 position, int32 offset,
    char separator);

// "+" or "-": moves the tag of the last timed word of the line by 10 ms in its
// own form. Not applied for a line without a timed word or another direction.
TTagEditResult nudge_last_word(std::string* line, char direction);

// Delete: takes every word tag out of the line; the line tag stays. Applied
// (and reported) even when the line had none.
TTagEditResult remove_line_word_tags(std::string* line, int32 lineIndex);
