/*
 * Reads a directory into sorted entries and supplies the name comparison and display text that go
 * with it. Ordering and prefix matching both walk two strings one code point at a time through
 * next_code_point and fold_latin, so they agree on which letters are equal. Nothing is shared
 * between calls. Entries keep their raw bytes, and only displayable_name produces altered text,
 * for showing rather than opening.
 */
#include <tracker/private/FolderListing.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <support/Errors.h>
#include <textencoding/Utf8Sequence.h>

namespace kit {

namespace {

// Code points above every real one, for bytes that are not UTF-8.
constexpr uint32 kStrayByteBase = 0x110000;

uint32 fold_latin(uint32 c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    // 0xD7 is the multiplication sign, which has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    // Latin Extended-A pairs an upper-case letter with the lower-case one after
    // it; the letters around 0x138 and from 0x179 start on an odd number.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) != 0 ? c + 1 : c;
    if (c == 0x178)
        return 0xFF;
    return c;
}

// The next code point of s at *at, moving past it.
uint32 next_code_point(const std::string& s, size_t* at)
{
    const uint8* p = reinterpret_cast<const uint8*>(s.data()) + *at;
    int length = utf8_sequence_length(p, s.size() - *at);
    if (length <= 0) {
        ++*at;
        return kStrayByteBase + p[0];
    }
    // The mask strips the length bits: for C3 A9 it leaves 3, and 3 << 6 | 0x29 gives 0xE9.
    uint32 c = length == 1 ? p[0] : p[0] & (0x7F >> length);
    for (int i = 1; i < length; i++)
        c = (c << 6) | (p[i] & 0x3F);
    *at += size_t(length);
    return c;
}

} // namespace

bool panel_name_less(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        uint32 x = fold_latin(next_code_point(a, &i)), y = fold_latin(next_code_point(b, &j));
        if (x != y)
            return x < y;
    }
    // One name ran out first, and the shorter sorts ahead: "app" before "apple".
    if (i < a.size() || j < b.size())
        return j < b.size();
    // Names equal after folding still need a fixed order: "Apple" comes before "apple".
    return a < b;
}

bool panel_name_starts_with(const std::string& name, const std::string& prefix)
{
    size_t i = 0, j = 0;
    while (j < prefix.size()) {
        // An empty prefix never gets here and matches every name.
        if (i >= name.size()
            || fold_latin(next_code_point(name, &i)) != fold_latin(next_code_point(prefix, &j)))
            return false;
    }
    return true;
}

std::string displayable_name(const std::string& name)
{
    std::string shown;
    for (size_t i = 0; i < name.size();) {
        const uint8* p = reinterpret_cast<const uint8*>(name.data()) + i;
        int length = utf8_sequence_length(p, name.size() - i);
        if (length <= 0) {
            // Three bytes replace one, so the result can be longer than the name.
            shown += "\xEF\xBF\xBD";
            i++;
        } else {
            shown.append(name, i, size_t(length));
            i += size_t(length);
        }
    }
    return shown;
}

status_t read_folder(const std::string& path, std::vector<PanelEntry>* entries)
{
    entries->clear();
    std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(path.c_str()), closedir);
    if (!folder)
        return errno == ENOENT ? B_ENTRY_NOT_FOUND : errno == EACCES ? B_PERMISSION_DENIED : B_ERROR;
    while (dirent* entry = readdir(folder.get())) {
        // This drops "." and ".." too.
        if (entry->d_name[0] == '.')
            continue;
        struct stat info;
        std::string full = path + "/" + entry->d_name;
        // stat follows links; a broken link fails it and is listed as a non-folder.
        bool folderEntry = stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        entries->push_back(PanelEntry{entry->d_name, folderEntry});
    }
    std::sort(entries->begin(), entries->end(), [](const PanelEntry& a, const PanelEntry& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return panel_name_less(a.name, b.name);
    });
    return B_OK;
}

} // namespace kit
