/*
 * Occupies a descriptor by opening /dev/null; Take keeps one already held, and Release may be
 * repeated.
 */
#include "support/private/ReserveDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

namespace kit::kernel {

bool ReserveDescriptor::Take()
{
    if (fDescriptor < 0)
        fDescriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return fDescriptor >= 0;
}

void ReserveDescriptor::Release()
{
    if (fDescriptor >= 0)
        close(fDescriptor);
    fDescriptor = -1;
}

} // namespace kit::kernel
