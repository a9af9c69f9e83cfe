/*
 * Works out stream positions and transfer sizes without letting the offset arithmetic overflow.
 */
#include "support/private/StreamBounds.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace kit::kernel {

off_t seek_target(off_t current, off_t size, off_t offset, uint32 seekMode)
{
    off_t base;
    switch (seekMode) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = current; break;
        case SEEK_END: base = size; break;
        default: return B_BAD_VALUE;
    }
    off_t target;
    // With size 100, SEEK_END and offset -120 the target is -20, which is refused.
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        return B_BAD_VALUE;
    return target;
}

size_t bytes_below(off_t position, size_t size, size_t limit)
{
    // This test keeps the subtraction below from wrapping. Position 90, size 20 and limit 100 give
    // 10.
    if (position < 0 || uint64(position) >= limit)
        return 0;
    return std::min(size, limit - size_t(position));
}

bool is_valid_range(off_t position, size_t size)
{
    // Subtracting from the maximum avoids the overflow that position + size could cause.
    return position >= 0 && size <= uint64(std::numeric_limits<off_t>::max() - position);
}

} // namespace kit::kernel
