/*
 * Reads and writes a caller's buffer through two limits: fLength, where reading ends, and
 * fCapacity, where writing ends. A null fWritable marks the stream as read-only.
 */
#include <support/MemoryIO.h>

#include "support/private/StreamBounds.h"

#include <algorithm>
#include <cstring>

// A null buffer gets capacity 0 whatever the length says. The whole buffer counts as content from
// the start, until SetSize shortens it.
BMemoryIO::BMemoryIO(void* buffer, size_t length)
    : fWritable(static_cast<char*>(buffer)), fBuffer(static_cast<const char*>(buffer)),
      fCapacity(buffer != nullptr ? length : 0), fLength(fCapacity)
{
}

BMemoryIO::BMemoryIO(const void* buffer, size_t length)
    : fWritable(nullptr), fBuffer(static_cast<const char*>(buffer)),
      fCapacity(buffer != nullptr ? length : 0), fLength(fCapacity)
{
}

ssize_t BMemoryIO::ReadAt(off_t position, void* buffer, size_t size)
{
    if (position < 0 || (buffer == nullptr && size > 0))
        return B_BAD_VALUE;
    size_t count = kit::kernel::bytes_below(position, size, fLength);
    if (count > 0)
        std::memcpy(buffer, fBuffer + position, count);
    return ssize_t(count);
}

ssize_t BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size)
{
    if (fWritable == nullptr)
        return B_NOT_ALLOWED;
    if (position < 0 || (buffer == nullptr && size > 0))
        return B_BAD_VALUE;
    // The limit is the capacity, not the length. With capacity 10 and length 4, writing 8 bytes at
    // 6 moves 4 and sets the length to 10; bytes 4 and 5 keep what the buffer held.
    size_t count = kit::kernel::bytes_below(position, size, fCapacity);
    if (count > 0) {
        std::memmove(fWritable + position, buffer, count);
        fLength = std::max(fLength, size_t(position) + count);
    }
    return ssize_t(count);
}

off_t BMemoryIO::Seek(off_t position, uint32 seekMode)
{
    off_t target = kit::kernel::seek_target(fPosition, off_t(fLength), position, seekMode);
    if (target >= 0)
        fPosition = target;
    return target;
}

status_t BMemoryIO::SetSize(off_t size)
{
    if (fWritable == nullptr)
        return B_NOT_ALLOWED;
    if (size < 0 || uint64(size) > fCapacity)
        return B_BAD_VALUE;
    fLength = size_t(size);
    return B_OK;
}
