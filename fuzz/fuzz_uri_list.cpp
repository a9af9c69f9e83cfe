#include <cstddef>
#include <cstdint>
#include <string>
#include <interface/private/DropMessages.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string list(reinterpret_cast<const char*>(data), size);
    for (const std::string& path : kit::paths_from_uri_list(list)) {
        // Every path is absolute and holds no NUL, or it could name another file.
        if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
            __builtin_trap();
    }
    kit::refs_drop_message(kit::paths_from_uri_list(list));
    return 0;
}
