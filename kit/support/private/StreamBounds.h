#pragma once

#include <support/SupportDefs.h>

namespace kit::kernel {

// The position a seek leads to from current, in a stream of size bytes; B_BAD_VALUE
// for an unknown mode, a negative result or an overflow.
off_t seek_target(off_t current, off_t size, off_t offset, uint32 seekMode);

// The number of bytes of a transfer of size bytes at position that lie below limit.
size_t bytes_below(off_t position, size_t size, size_t limit);

// True when a transfer of size bytes at position ends at a representable offset.
bool is_valid_range(off_t position, size_t size);

} // namespace kit::kernel
