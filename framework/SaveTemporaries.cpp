#include "framework/SaveTemporaries.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <storage/StorageDefs.h>
#include <string_view>
#include <support/SupportDefs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovali::save_temporaries {

namespace {

constexpr std::string_view kSuffix = ".tmp";

// Room in a file name for the temporary name's dots, process id, counter and
// suffix.
constexpr size_t kNameExtra = 40;

// The head of leaf that leaves room for the rest of a temporary name, cut before
// a character that would not fit whole.
std::string_view name_head(std::string_view leaf)
{
    const size_t room = size_t(B_FILE_NAME_LENGTH) - 1 - kNameExtra;
    if (leaf.size() <= room)
        return leaf;
    size_t length = room;
    while (length > 0 && (uint8(leaf[length]) & 0xC0) == 0x80)
        length--;
    return leaf.substr(0, length);
}

std::string name_prefix(std::string_view leaf)
{
    return "." + std::string(name_head(leaf)) + ".";
}

bool all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The process id in a temporary name of prefix ("PID-COUNTER.tmp" after it), or
// 0 when name is no such temporary.
pid_t maker_of(std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() + kSuffix.size() || name.substr(0, prefix.size()) != prefix
        || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return 0;
    std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !all_digits(rest.substr(0, dash))
        || !all_digits(rest.substr(dash + 1)) || dash > 9)
        return 0;
    return pid_t(std::atol(std::string(rest.substr(0, dash)).c_str()));
}

bool process_is_gone(pid_t pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

std::string path_for(const std::string& folder, const std::string& leaf)
{
    static std::atomic<uint32> sCounter = 0;
    return folder + "/" + name_prefix(leaf) + std::to_string(getpid()) + "-"
        + std::to_string(sCounter++) + std::string(kSuffix);
}

void remove_stale(const std::string& folder, const std::string& leaf)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return;
    const std::string prefix = name_prefix(leaf);
    const int folderFd = dirfd(dir.get());
    while (dirent* entry = readdir(dir.get())) {
        pid_t maker = maker_of(entry->d_name, prefix);
        if (maker <= 0 || !process_is_gone(maker))
            continue;
        struct stat info;
        if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlinkat(folderFd, entry->d_name, 0);
    }
}

void remove_stale(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size())
        return;
    remove_stale(slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1));
}

} // namespace tovali::save_temporaries
