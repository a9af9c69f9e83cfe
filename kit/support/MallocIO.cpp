/*
 * Reads and writes a growing vector at given positions. WriteAt and SetSize both change the length
 * through Resize, which turns allocation failures into B_NO_MEMORY. The position belongs to Seek
 * alone here, so shrinking the buffer can leave it past the end.
 */
#include <support/MallocIO.h>

#include "support/private/StreamBounds.h"

#include <cstring>
#include <new>
#include <stdexcept>

ssize_t BMallocIO::ReadAt(off_t position, void* buffer, size_t size)
{
    if (position < 0 || (buffer == nullptr && size > 0))
        return B_BAD_VALUE;
    size_t count = kit::kernel::bytes_below(position, size, fBuffer.size());
    if (count > 0)
        std::memcpy(buffer, fBuffer.data() + position, count);
    return ssize_t(count);
}

ssize_t BMallocIO::WriteAt(off_t position, const void* buffer, size_t size)
{
    if ((buffer == nullptr && size > 0) || !kit::kernel::is_valid_range(position, size)
        || size > size_t(SSIZE_MAX))
        return B_BAD_VALUE;
    // Returns before the buffer can grow, so an empty write past the end leaves the length alone.
    if (size == 0)
        return 0;
    uint64 end = uint64(position) + size;
    if (end > fBuffer.max_size())
        return B_NO_MEMORY;
    if (end > fBuffer.size()) {
        status_t status = Resize(size_t(end));
        if (status != B_OK)
            return status;
    }
    std::memmove(fBuffer.data() + position, buffer, size);
    return ssize_t(size);
}

off_t BMallocIO::Seek(off_t position, uint32 seekMode)
{
    // A failed seek returns the negative code and keeps the old position.
    off_t target = kit::kernel::seek_target(fPosition, off_t(fBuffer.size()), position, seekMode);
    if (target >= 0)
        fPosition = target;
    return target;
}

status_t BMallocIO::SetSize(off_t size)
{
    if (size < 0 || uint64(size) > fBuffer.max_size())
        return B_BAD_VALUE;
    return Resize(size_t(size));
}

void BMallocIO::SetBlockSize(size_t blockSize)
{
    fBlockSize = blockSize > 0 ? blockSize : 1;
}

status_t BMallocIO::Resize(size_t size)
{
    try {
        if (size > fBuffer.capacity()) {
            // With blocks of 256, a size of 300 needs 1 + 1 = 2 blocks, so 512 bytes are reserved.
            // If whole blocks would exceed the vector's limit, the exact size is reserved instead.
            size_t blocks = size / fBlockSize + (size % fBlockSize != 0 ? 1 : 0);
            fBuffer.reserve(blocks <= fBuffer.max_size() / fBlockSize ? blocks * fBlockSize : size);
        }
        fBuffer.resize(size, '\0');
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    } catch (const std::length_error&) {
        return B_NO_MEMORY;
    }
    return B_OK;
}
