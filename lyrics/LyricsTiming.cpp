#include "lyrics/LyricsTiming.h"

#include <algorithm>

#include "lyrics/TimeTag.h"

int32 line_tag_time(const std::string& line)
{
    int32 time = -1;
    bool extended = false;
    if (!time_tag_to_time(line, &time, &extended))
        return -1;
    return time;
}

int32 replay_start(const std::vector<std::string>& lines, int32 index, int32 lead)
{
    int32 tagged = -1;
    int32 last = std::min(index, int32(lines.size()) - 1);
    for (int32 i = last; i >= 0 && tagged < 0; i--)
        tagged = line_tag_time(lines[size_t(i)]);
    return tagged < 0 ? 0 : std::max(0, tagged - lead);
}

int32 sung_line(const std::vector<std::string>& lines, int32 position)
{
    for (int32 i = int32(lines.size()) - 1; i >= 0; i--) {
        int32 time = line_tag_time(lines[size_t(i)]);
        if (time >= 0 && time <= position)
            return i;
    }
    return -1;
}

int32 next_tag_time(const std::vector<std::string>& lines, int32 position)
{
    int32 next = -1;
    for (const std::string& line : lines) {
        int32 time = line_tag_time(line);
        if (time > position && (next < 0 || time < next))
            next = time;
    }
    return next;
}
