/*
 * Judges whole texts by feeding them to a TextDetector as one piece, with only the needed scan
 * switched on, and builds labels and paths by cutting strings. The path functions work on the
 * characters alone and never look at the disk.
 */
#include "framework/TVLString.h"

#include <cstring>

#include "framework/TextDetector.h"

namespace tovali {

int32 detect_cr_type(const char* text)
{
    TextDetector detector(TextDetector::Looks::kLineEnds);
    detector.Add(text, std::strlen(text));
    return detector.CRType();
}

uint32 detect_charset(const char* text)
{
    TextDetector detector(TextDetector::Looks::kCharset);
    detector.Add(text, std::strlen(text));
    return detector.Charset();
}

std::string merge_accelerator_key(const std::string& format, const std::string& key,
    const std::string& label)
{
    std::string result;
    size_t at = format.find('a');
    // Format "(a) ", key "S" and label "Save" give "(S) Save".
    if (at != std::string::npos)
        result = format.substr(0, at) + key + format.substr(at + 1);
    return result + label;
}

} // namespace tovali

std::string extract_file_name(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string extract_file_folder_path_kernel(const std::string& path, int withSlash)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // For a file in the root, "/a", this is "/" with the slash and empty without it.
    return path.substr(0, withSlash == 1 ? slash + 1 : slash);
}

std::string reext(const std::string& path, const std::string& extension)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // "a.b/c" has its dot at 1 and its slash at 3, so "txt" is appended: "a.b/c.txt".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (hasExtension)
        return path.substr(0, dot + 1) + extension;
    return path + "." + extension;
}
