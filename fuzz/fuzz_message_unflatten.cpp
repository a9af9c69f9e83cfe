// Reads arbitrary bytes as a flattened message; whatever is accepted must flatten
// again and read back to the same size.
#include <app/Message.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A refused input must leave the message exactly as it was.
    BMessage message('kept');
    message.AddInt32("kept", 1);
    if (message.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) != B_OK) {
        int32 kept = 0;
        if (message.what != 'kept' || message.CountNames(B_ANY_TYPE) != 1
            || message.FindInt32("kept", &kept) != B_OK || kept != 1)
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
