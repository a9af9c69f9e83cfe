#pragma once

#include <support/SupportDefs.h>

#include <cstdio>

// A stream of bytes that can be read and written. Read and Write return the number
// of bytes moved, or a negative status code.
class BDataIO {
public:
    BDataIO() = default;
    virtual ~BDataIO() = default;
    BDataIO(const BDataIO&) = delete;
    BDataIO& operator=(const BDataIO&) = delete;

    virtual ssize_t Read(void* buffer, size_t size) = 0;
    virtual ssize_t Write(const void* buffer, size_t size) = 0;
};

// A stream with a position: reads and writes at the position move it, ReadAt and
// WriteAt leave it alone. Seek takes SEEK_SET, SEEK_CUR or SEEK_END and returns
// the new position or a negative status code.
class BPositionIO : public BDataIO {
public:
    ssize_t Read(void* buffer, size_t size) override;
    ssize_t Write(const void* buffer, size_t size) override;

    virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
    virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;
    virtual off_t Seek(off_t position, uint32 seekMode) = 0;
    virtual off_t Position() const = 0;
    virtual status_t SetSize(off_t size);
    // By default the size is where SEEK_END leads; the position is kept.
    virtual status_t GetSize(off_t* size) const;
};
