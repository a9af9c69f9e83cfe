#pragma once

#include <support/DataIO.h>

#include <vector>

// A stream over a buffer of its own that grows as it is written; a write past the
// end fills the gap with zero bytes.
class BMallocIO : public BPositionIO {
public:
    BMallocIO() = default;

    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 seekMode) override;
    off_t Position() const override { return fPosition; }
    status_t SetSize(off_t size) override;

    // The buffer grows in steps of this many bytes.
    void SetBlockSize(size_t blockSize);
    const void* Buffer() const { return fBuffer.data(); }
    size_t BufferLength() const { return fBuffer.size(); }

private:
    status_t Resize(size_t size);

    size_t fBlockSize = 256;
    std::vector<char> fBuffer;
    off_t fPosition = 0;
};
