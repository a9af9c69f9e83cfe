/*
 * Builds the messages that dropped files and text arrive as, and reads the file list a drag source
 * sends. paths_from_uri_list passes each line to path_of_uri, which strips scheme and host and has
 * percent_decode undo the escapes; refs_drop_message turns paths into refs. A bad entry is skipped
 * alone and the rest still count.
 */
#include <interface/private/DropMessages.h>

#include <sys/stat.h>
#include <app/AppDefs.h>
#include <storage/Entry.h>
#include <support/TypeConstants.h>

namespace kit {

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes %XX escapes; false for a broken escape or an escaped NUL, which no
// path can hold.
bool percent_decode(const std::string& in, std::string* out)
{
    out->clear();
    for (size_t i = 0; i < in.size(); i++) {
        if (in[i] != '%') {
            *out += in[i];
            continue;
        }
        if (i + 2 >= in.size())
            return false;
        // For "%2F" this gives 2 and 15, and 2 * 16 + 15 is 47, a slash.
        int high = hex_value(in[i + 1]), low = hex_value(in[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return false;
        *out += char(high * 16 + low);
        // Together with the loop's own step this passes the whole escape, so nothing is decoded
        // twice: "%2541" becomes "%41".
        i += 2;
    }
    return true;
}

// The path of one file: URI, or nothing when it names no local file.
bool path_of_uri(std::string uri, std::string* path)
{
    const std::string scheme = "file:";
    // A raw NUL would cut the path short and name another file.
    if (uri.compare(0, scheme.size(), scheme) != 0 || uri.find('\0') != std::string::npos)
        return false;
    uri.erase(0, scheme.size());
    if (uri.compare(0, 2, "//") == 0) {
        size_t slash = uri.find('/', 2);
        if (slash == std::string::npos)
            return false;
        std::string host = uri.substr(2, slash - 2);
        if (!host.empty() && host != "localhost")
            return false;
        uri.erase(0, slash);
    }
    if (uri.empty() || uri[0] != '/')
        return false;
    return percent_decode(uri, path);
}

} // namespace

BMessage refs_drop_message(const std::vector<std::string>& paths)
{
    BMessage message(B_SIMPLE_DATA);
    for (const std::string& path : paths) {
        // lstat looks at a link itself, so a link whose target is gone still passes this test.
        struct stat info;
        entry_ref ref;
        if (lstat(path.c_str(), &info) == 0 && get_ref_for_path(path.c_str(), &ref) == B_OK)
            message.AddRef("refs", &ref);
    }
    return message;
}

BMessage text_drop_message(const std::string& text)
{
    BMessage message(B_SIMPLE_DATA);
    message.AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
    return message;
}

std::vector<std::string> paths_from_uri_list(const std::string& list)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        // After a last line without a newline this is one past the size, which ends the loop.
        start = end + 1;
        // Lines of a uri-list end in CR LF; a bare LF is accepted too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string path;
        if (!line.empty() && line[0] != '#' && path_of_uri(line, &path))
            paths.push_back(path);
    }
    return paths;
}

} // namespace kit
