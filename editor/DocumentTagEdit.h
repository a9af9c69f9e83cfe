#pragma once

#include <list>
#include <string>
#include <support/SupportDefs.h>

#include "editor/TagEditResult.h"

// The Edit menu's operations on the tag at the head of every line at once. Each
// changes the lines in place and always goes ahead; lines without a tag stay
// byte for byte.

using TLines = std::list<std::string>;

// The amount typed in the shift dialog, read as a decimal integer: leading white
// space, an optional sign, digits up to the first non-digit; 0 without digits,
// and the nearest 32-bit bound for a number beyond it.
int32 parse_shift_amount(const char* text);

// Moves every tag by amount milliseconds rounded, halves away from zero, to its
// own form's resolution (10 ms extended, 1000 ms standard), keeping each tag's
// form; word tags move with them, at the extended resolution. A tag that would
// move below [00:00] or beyond [99:59:99] stops there, and the status then says
// so after the amount as typed. Extended line tags are written with separator.
TTagEditResult shift_all_tags(TLines* lines, int32 amount, char separator = ':');

// Rewrites every line tag in the extended or the standard form; towards the
// standard form times round to the nearest second, halves up. Word tags stay.
TTagEditResult convert_all_tags(TLines* lines, bool toExtended, char separator = ':');

// Strips every bracketed head, and every word tag.
TTagEditResult delete_all_tags(TLines* lines);

// The question asked before a conversion: "All "standard" to "extended"?" in the
// language's words.
TLangText convert_question(bool toExtended);
