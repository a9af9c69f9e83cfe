/*
 * Turns a message into one flat block of bytes in the caller's buffer and back, leaving the format
 * to MessageCodec.
 */
#include <app/Message.h>

#include <cstdint>

#include "app/private/MessageCodec.h"

ssize_t BMessage::FlattenedSize() const
{
    return ssize_t(kit::MessageCodec::FlattenedSize(*this));
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
    if (buffer == nullptr || size < 0)
        return B_BAD_VALUE;
    size_t needed = kit::MessageCodec::FlattenedSize(*this);
    // The total must fit in 32 bits, even where size_t is wider. On failure the buffer is not
    // written.
    if (needed > UINT32_MAX || size_t(size) < needed)
        return B_NO_MEMORY;
    kit::MessageCodec::Write(*this, buffer);
    return B_OK;
}

// For buffers made in this process only: the size is taken from the header.
status_t BMessage::Unflatten(const char* flatBuffer)
{
    if (flatBuffer == nullptr)
        return B_BAD_VALUE;
    // The buffer must hold at least a whole header, as its real length is not known here.
    size_t size = kit::MessageCodec::StatedSize(flatBuffer, kit::MessageCodec::kHeaderSize);
    if (size == 0)
        return B_NOT_A_MESSAGE;
    return kit::MessageCodec::Unflatten(flatBuffer, size, 0, this);
}

status_t BMessage::Unflatten(const char* flatBuffer, ssize_t size)
{
    if (flatBuffer == nullptr || size < 0)
        return B_BAD_VALUE;
    return kit::MessageCodec::Unflatten(flatBuffer, size_t(size), 0, this);
}
