#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>
#include <support/SupportDefs.h>

// The byte work of reading and writing lyrics files: splitting, joining and
// line-end handling of text that is already in memory.

// Clears lines, then fills it with the lines of a zero-terminated UTF-8 text split
// at LF. A final LF gives no empty last line; an empty text gives no line.
void text_to_lines(const char* text, std::list<std::string>* lines);

// The lines of a text from elsewhere (the clipboard), whose line ends may be LF,
// CR-LF or CR, even mixed: each is one line end. A final line end gives no empty
// last line and an empty text no line; the text stops at its first zero byte.
std::vector<std::string> split_any_line_ends(std::string_view text);

// The bytes up to the first zero byte with the line ends made LF: for crType 2
// every CR becomes LF, otherwise every CR is dropped wherever it stands.
std::string normalize_line_ends(std::string_view text, int32 crType);
// The same over the size bytes at text, in place; returns the new length.
size_t normalize_line_ends_in_place(char* text, size_t size, int32 crType);

// Every line followed by the line end of crType (0 LF, 1 CR-LF, 2 CR), the last
// line included.
std::string lines_to_text(const std::list<std::string>& lines, int32 crType);

// The conversion constant of an encoding number: 0 -> 15, 1 -> 11, 2 -> 13, any
// other value -> 0.
uint32 cvt_enum_ec_to_bconv(int32 encoding);
