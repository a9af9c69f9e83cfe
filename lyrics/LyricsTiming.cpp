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

int32 replay_start(const std::list<std::string>& lines, int32 index, int32 lead)
{
    int32 tagged = -1;
    int32 i = 0;
    for (auto line = lines.begin(); line != lines.end() && i <= index; ++line, ++i) {
        int32 time = line_tag_time(*line);
        if (time >= 0)
            tagged = time;
    }
    return tagged < 0 ? 0 : std::max(0, tagged - lead);
}

int32 sung_line(const std::list<std::string>& lines, int32 position)
{
    int32 sung = -1;
    int32 i = 0;
    for (const std::string& line : lines) {
        int32 time = line_tag_time(line);
        if (time >= 0 && time <= position)
            sung = i;
        ++i;
    }
    return sung;
}
