/*
 * Answers playback's questions about time by scanning the tags that lead the lines. One private
 * template per question does the work, and the public overloads for a vector and for a TLineStore
 * only forward to it. Nothing is cached, so each call parses the tags again and sees the current
 * lines. Tags need not be in time order.
 */
#include "lyrics/LyricsTiming.h"

#include <algorithm>

#include "lyrics/LineStore.h"
#include "lyrics/TimeTag.h"

int32 line_tag_time(std::string_view line)
{
    int32 time = -1;
    bool extended = false;
    if (!time_tag_to_time(line, &time, &extended))
        return -1;
    return time;
}

namespace {

template <typename Lines>
int32 replay_start_in(const Lines& lines, int32 index, int32 lead)
{
    int32 tagged = -1;
    // An index past the end starts at the last line; a negative index or an empty document skips
    // the loop and gives 0.
    int32 last = std::min(index, int32(lines.size()) - 1);
    for (int32 i = last; i >= 0 && tagged < 0; i--)
        tagged = line_tag_time(lines[size_t(i)]);
    return tagged < 0 ? 0 : std::max(0, tagged - lead);
}

template <typename Lines>
int32 sung_line_in(const Lines& lines, int32 position)
{
    // Searching from the bottom makes the document's order decide: with tags 10000, 30000 and
    // 20000 at position 25000 the result is index 2.
    for (int32 i = int32(lines.size()) - 1; i >= 0; i--) {
        int32 time = line_tag_time(lines[size_t(i)]);
        if (time >= 0 && time <= position)
            return i;
    }
    return -1;
}

template <typename Lines>
int32 next_tag_time_in(const Lines& lines, int32 position)
{
    int32 next = -1;
    for (size_t i = 0; i < lines.size(); i++) {
        int32 time = line_tag_time(lines[i]);
        // An untagged line's -1 fails this test as long as position is at least -1. All lines are
        // compared because a later line may have an earlier tag.
        if (time > position && (next < 0 || time < next))
            next = time;
    }
    return next;
}

} // namespace

int32 replay_start(const std::vector<std::string>& lines, int32 index, int32 lead)
{
    return replay_start_in(lines, index, lead);
}

template <typename Store>
    requires std::same_as<Store, TLineStore>
int32 replay_start(const Store& lines, int32 index, int32 lead)
{
    return replay_start_in(lines, index, lead);
}

// The template's body is in this file alone, so this instantiation is what callers elsewhere link
// against.
template int32 replay_start<TLineStore>(const TLineStore&, int32, int32);

int32 sung_line(const std::vector<std::string>& lines, int32 position)
{
    return sung_line_in(lines, position);
}

template <typename Store>
    requires std::same_as<Store, TLineStore>
int32 sung_line(const Store& lines, int32 position)
{
    return sung_line_in(lines, position);
}

template int32 sung_line<TLineStore>(const TLineStore&, int32);

int32 next_tag_time(const std::vector<std::string>& lines, int32 position)
{
    return next_tag_time_in(lines, position);
}

template <typename Store>
    requires std::same_as<Store, TLineStore>
int32 next_tag_time(const Store& lines, int32 position)
{
    return next_tag_time_in(lines, position);
}

template int32 next_tag_time<TLineStore>(const TLineStore&, int32);
