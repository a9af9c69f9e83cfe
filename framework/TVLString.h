#pragma once

#include <string>
#include <support/SupportDefs.h>

namespace tovali {

// The line-end number that best fits a zero-terminated text: 2 (CR) when it holds
// more CRs than LFs, 1 (CR-LF) when it holds as many of each and some, else 0 (LF).
int32 detect_cr_type(const char* text);

// The conversion constant that best fits a zero-terminated text: 13 (JIS) when it
// holds an escape, 15 (UTF-8) when every multi-byte sequence is well formed, else
// 11 (Shift-JIS).
uint32 detect_charset(const char* text);

// The label with the accelerator key put in place of the first "a" of format;
// a format without "a" gives the label alone.
std::string merge_accelerator_key(const std::string& format, const std::string& key,
    const std::string& label);

} // namespace tovali

// The part of path after its last "/", or the whole path when it has none.
std::string extract_file_name(const std::string& path);

// The part of path before its last "/", with that "/" when withSlash is 1; the
// empty string when path has no "/".
std::string extract_file_folder_path_kernel(const std::string& path, int withSlash);

// path with the extension after its last "." replaced by extension, or with "."
// and extension appended when its file name has no "." (a dot in a folder name is
// not an extension).
std::string reext(const std::string& path, const std::string& extension);
