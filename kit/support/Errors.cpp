#include <support/Errors.h>
#include <support/SupportDefs.h>

#include <cerrno>
#include <cstring>

namespace kit {

namespace {

// The system error each status code stands for, where there is one.
int error_of_status(status_t status)
{
    switch (status) {
    case B_PERMISSION_DENIED:
        return EACCES;
    case B_ENTRY_NOT_FOUND:
        return ENOENT;
    case B_FILE_EXISTS:
        return EEXIST;
    case B_NOT_A_DIRECTORY:
        return ENOTDIR;
    case B_IS_A_DIRECTORY:
        return EISDIR;
    case B_NAME_TOO_LONG:
        return ENAMETOOLONG;
    case B_DEVICE_FULL:
        return ENOSPC;
    case B_READ_ONLY_DEVICE:
        return EROFS;
    case B_NO_MORE_FDS:
        return EMFILE;
    case B_LINK_LIMIT:
        return ELOOP;
    case B_NO_MEMORY:
        return ENOMEM;
    case B_BUSY:
        return EBUSY;
    case B_IO_ERROR:
        return EIO;
    default:
        return 0;
    }
}

} // namespace

std::string status_text(int32_t status)
{
    if (status == B_OK)
        return "No error";
    if (int error = error_of_status(status); error != 0) {
        char buffer[256];
        return strerror_r(error, buffer, sizeof buffer);
    }
    return "General error";
}

} // namespace kit
