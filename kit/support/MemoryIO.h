#pragma once

#include <support/DataIO.h>

// A stream over a caller's fixed buffer, which stays the caller's. Over a const
// buffer the stream is read-only and refuses writes with B_NOT_ALLOWED. Writes
// never go past the buffer's end; the size grows up to it as bytes are written.
class BMemoryIO : public BPositionIO {
public:
    BMemoryIO(void* buffer, size_t length);
    BMemoryIO(const void* buffer, size_t length);

    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 seekMode) override;
    off_t Position() const override { return fPosition; }
    status_t SetSize(off_t size) override;

private:
    char* fWritable;
    const char* fBuffer;
    size_t fCapacity;
    size_t fLength;
    off_t fPosition = 0;
};
