/*
 * Supplies the path and error helpers the storage classes share. normalize_path, split_path and
 * join_path work on text, and only a relative path makes the first ask for the current folder;
 * canonical_folder goes to the file system to resolve links. status_for_errno turns the errno of a
 * failed call into a status code and must get it before another call changes it.
 */
#include <storage/PathUtilities.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kit {

bool normalize_path(const char* path, std::string* normalized)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    std::string full;
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof(cwd)) == nullptr)
            return false;
        full = cwd;
        full += '/';
    }
    full += path;
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts and "." are dropped and ".." removes the part before it: "/a/./b/../c" collects
    // a and b, drops b, adds c and gives "/a/c". With a trailing slash, start reaches full.size(),
    // where substr still validly returns an empty part.
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos)
            end = full.size();
        std::string part = full.substr(start, end - start);
        if (part == "..") {
            // At the root ".." has nothing to remove, so "/../a" is "/a".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    normalized->clear();
    for (const std::string& part : parts)
        normalized->append(1, '/').append(part);
    // No parts left means the root.
    if (normalized->empty())
        normalized->assign(1, '/');
    return true;
}

void split_path(const std::string& path, std::string* folder, std::string* leaf)
{
    size_t slash = path.rfind('/');
    // A bare name gets an empty folder, for which join_path adds no slash, so joining the two
    // gives the name back.
    if (slash == std::string::npos) {
        folder->clear();
        *leaf = path;
        return;
    }
    *folder = slash == 0 ? "/" : path.substr(0, slash);
    *leaf = path.substr(slash + 1);
}

std::string join_path(const std::string& folder, const std::string& leaf)
{
    if (folder.empty() || folder.back() == '/')
        return folder + leaf;
    return folder + "/" + leaf;
}

status_t canonical_folder(const std::string& folder, std::string* canonical)
{
    // With a null buffer realpath allocates the result itself, and it must be released with free.
    char* resolved = realpath(folder.c_str(), nullptr);
    // A file standing where a folder is needed counts as a missing folder, both here and in the
    // last check, instead of the B_NOT_A_DIRECTORY that status_for_errno would give.
    if (resolved == nullptr)
        return errno == ENOTDIR ? B_ENTRY_NOT_FOUND : status_for_errno(errno);
    *canonical = resolved;
    std::free(resolved);
    struct stat st;
    if (stat(canonical->c_str(), &st) != 0)
        return status_for_errno(errno);
    return S_ISDIR(st.st_mode) ? B_OK : B_ENTRY_NOT_FOUND;
}

status_t status_for_errno(int error)
{
    switch (error) {
    case 0:
        return B_OK;
    case ENOENT:
        return B_ENTRY_NOT_FOUND;
    case EACCES:
    case EPERM:
        return B_PERMISSION_DENIED;
    case EEXIST:
        return B_FILE_EXISTS;
    case ENOTDIR:
        return B_NOT_A_DIRECTORY;
    case EISDIR:
        return B_IS_A_DIRECTORY;
    case ENOTEMPTY:
        return B_DIRECTORY_NOT_EMPTY;
    case ENAMETOOLONG:
        return B_NAME_TOO_LONG;
    case ENOSPC:
        return B_DEVICE_FULL;
    case EROFS:
        return B_READ_ONLY_DEVICE;
    case EMFILE:
    case ENFILE:
        return B_NO_MORE_FDS;
    case EXDEV:
        return B_CROSS_DEVICE_LINK;
    case ELOOP:
        return B_LINK_LIMIT;
    case ENOMEM:
        return B_NO_MEMORY;
    case EINVAL:
    case ERANGE:
    case E2BIG:
        return B_BAD_VALUE;
    case EBUSY:
        return B_BUSY;
    case EINTR:
        return B_INTERRUPTED;
    case EAGAIN:
        return B_WOULD_BLOCK;
    // On Linux EOPNOTSUPP has the same value, so this case covers both; a second label would not
    // compile.
    case ENOTSUP:
        return B_UNSUPPORTED;
    // The extended attribute calls report a missing attribute this way; BNodeInfo::SetType relies
    // on the result when it removes a type.
    case ENODATA:
        return B_ENTRY_NOT_FOUND;
    case EPIPE:
        return B_BUSTED_PIPE;
    default:
        return B_IO_ERROR;
    }
}

} // namespace kit
