/*
 * Turns the palette-indexed icon in a file's resources into 32-bit pixels, and finds the path of
 * the file that code was loaded from. Paths from the two lookups can be passed to icon_of_file,
 * whose cache is shared by all threads under one lock. Failures come back as empty values.
 */
#include <interface/private/WindowIcon.h>

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <unistd.h>
#include <interface/GraphicsDefs.h>
#include <storage/File.h>
#include <storage/MimeType.h>
#include <storage/Resources.h>

namespace kit {

namespace {

std::vector<uint32> read_icon(const std::string& path)
{
    BFile file(path.c_str(), B_READ_ONLY);
    BResources resources;
    if (file.InitCheck() != B_OK || resources.SetTo(&file) != B_OK)
        return {};
    size_t length = 0;
    const auto* indices = static_cast<const uint8*>(
        resources.LoadResource(kLargeIconType, kLargeIconId, &length));
    // The loop below reads exactly kLargeIconBytes indices, so a resource of another length is
    // rejected.
    if (indices == nullptr || length != kLargeIconBytes)
        return {};
    const color_map* palette = system_colors();
    std::vector<uint32> pixels(kLargeIconBytes);
    for (size_t i = 0; i < kLargeIconBytes; i++) {
        if (indices[i] == B_TRANSPARENT_MAGIC_CMAP8) {
            pixels[i] = 0;
            continue;
        }
        rgb_color c = palette->color_list[indices[i]];
        // Opaque, for example red 255, green 128, blue 0 gives 0xffff8000.
        pixels[i] = 0xff000000u | uint32(c.red) << 16 | uint32(c.green) << 8 | c.blue;
    }
    return pixels;
}

} // namespace

// Each file is read once: windows of one add-on all show its icon.
std::vector<uint32> icon_of_file(const std::string& path)
{
    static std::mutex sLock;
    static std::map<std::string, std::vector<uint32>> sIcons;
    std::lock_guard<std::mutex> lock(sLock);
    auto found = sIcons.find(path);
    // An empty result is cached too, so a file without an icon isn't opened again.
    if (found == sIcons.end())
        found = sIcons.emplace(path, read_icon(path)).first;
    return found->second;
}

std::string file_of_code(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return "";
    std::string file = info.dli_fname;
    // The program itself is named as it was started, or not at all.
    return file.empty() || file[0] != '/' ? program_file() : file;
}

std::string program_file()
{
    char self[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    return length > 0 ? std::string(self, size_t(length)) : "";
}

} // namespace kit
