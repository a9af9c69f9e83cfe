/*
 * Builds sequential reads and writes on ReadAt and WriteAt: each takes the current position,
 * transfers there and advances by the bytes actually moved. A result of 0 or an error leaves the
 * position alone.
 */
#include <support/DataIO.h>

ssize_t BPositionIO::Read(void* buffer, size_t size)
{
    off_t position = Position();
    ssize_t read = ReadAt(position, buffer, size);
    if (read > 0)
        Seek(position + read, SEEK_SET);
    return read;
}

ssize_t BPositionIO::Write(const void* buffer, size_t size)
{
    off_t position = Position();
    ssize_t written = WriteAt(position, buffer, size);
    if (written > 0)
        Seek(position + written, SEEK_SET);
    return written;
}

status_t BPositionIO::SetSize(off_t)
{
    return B_ERROR;
}

status_t BPositionIO::GetSize(off_t* size) const
{
    if (size == nullptr)
        return B_BAD_VALUE;
    // Finding the end moves the position; it is put back before returning.
    auto* self = const_cast<BPositionIO*>(this);
    off_t position = Position();
    off_t end = self->Seek(0, SEEK_END);
    // Restored before the result is checked, so an error from the seek to the end does not skip
    // this step.
    self->Seek(position, SEEK_SET);
    if (end < 0)
        return status_t(end);
    *size = end;
    return B_OK;
}
