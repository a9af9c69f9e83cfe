#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lyrics/TimeTag.h"

// Reads the input as a line, strips its head, and writes the time the head held
// back as a tag, which must read back to the same bounded, truncated time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    int32 time = 0;
    bool extended = false;
    bool tagged = time_tag_to_time(line, &time, &extended);
    if (tagged != (line.size() >= 7 && line[0] == '['))
        std::abort();

    std::string stripped = line;
    remove_time_tag(&stripped);
    if (line.compare(line.size() - stripped.size(), stripped.size(), stripped) != 0)
        std::abort();

    std::string tag;
    time_to_time_tag(time, &tag, extended);
    int32 readBack = -1;
    bool readExtended = !extended;
    if (!time_tag_to_time(tag, &readBack, &readExtended) || readExtended != extended)
        std::abort();
    int32 bounded = std::clamp(time, int32(0), kMaxTagTime);
    int32 expected = extended ? bounded / 10 * 10 : bounded / 1000 * 1000;
    if (readBack != expected)
        std::abort();
    return 0;
}
