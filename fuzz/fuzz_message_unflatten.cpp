// Reads arbitrary bytes as a flattened message; whatever is accepted must flatten
// again and read back to the same size.
#include <app/Message.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BMessage message;
    if (message.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) != B_OK) {
        if (!message.IsEmpty())
            std::abort();
        return 0;
    }
    std::string flat(size_t(message.FlattenedSize()), '\0');
    if (message.Flatten(flat.data(), ssize_t(flat.size())) != B_OK)
        std::abort();
    BMessage again;
    if (again.Unflatten(flat.data(), ssize_t(flat.size())) != B_OK)
        std::abort();
    if (again.FlattenedSize() != message.FlattenedSize())
        std::abort();
    return 0;
}
