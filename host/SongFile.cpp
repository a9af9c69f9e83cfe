#include "host/SongFile.h"

#include <cerrno>
#include <fcntl.h>
#include <gst/base/gsttypefindhelper.h>
#include <gst/gst.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace song_file {

namespace {

// Enough for every container's and stream's signature that the type finders
// look for at the head of a file.
constexpr size_t kHeadSize = 64 * 1024;

// Whether the kind found carries sound: audio streams, and the containers that
// may hold them.
bool is_playable(const char* kind)
{
    std::string_view name = kind;
    for (std::string_view playable : {"audio/", "video/", "application/ogg", "application/x-id3",
             "application/x-apetag", "application/x-ogg"}) {
        if (name.substr(0, playable.size()) == playable)
            return true;
    }
    return false;
}

std::string kind_of_head(const char* bytes, size_t size)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    GstCaps* caps = gst_type_find_helper_for_data(
        nullptr, reinterpret_cast<const guint8*>(bytes), size, nullptr);
    std::string kind;
    if (caps != nullptr && gst_caps_get_size(caps) > 0)
        kind = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    if (caps != nullptr)
        gst_caps_unref(caps);
    return kind;
}

std::string open_problem(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "does not exist";
    case EACCES:
    case EPERM:
        return "cannot be read (permission denied)";
    default:
        return "cannot be read";
    }
}

} // namespace

std::string problem(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return open_problem(errno);
    if (S_ISDIR(info.st_mode))
        return "is a folder, not a song";
    if (!S_ISREG(info.st_mode))
        return "is not a regular file (a named pipe or a device, say)";
    // Not blocking: what stood there may have been replaced by a pipe meanwhile.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return open_problem(errno);
    std::string head(kHeadSize, '\0');
    ssize_t size = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? read(fd, head.data(), kHeadSize)
                                                                   : -1;
    close(fd);
    if (size < 0)
        return "cannot be read";
    if (size == 0)
        return "is empty";
    if (!is_playable(kind_of_head(head.data(), size_t(size)).c_str()))
        return "is not a song the player can play";
    return "";
}

} // namespace song_file
