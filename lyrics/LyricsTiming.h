#pragma once

#include <concepts>
#include <vector>
#include <string>
#include <string_view>
#include <support/SupportDefs.h>

// What playback needs to know of a document's tags: where replaying a line
// starts, and which line is being sung at a song time.

// The time of the tag that leads line, or -1 when it has none.
int32 line_tag_time(std::string_view line);

class TLineStore;

// Where replaying the line at index starts: lead milliseconds before its tag, or
// before the tag of the nearest line above it that has one when it has none;
// never below 0, and 0 when no line up to it has a tag.
int32 replay_start(const std::vector<std::string>& lines, int32 index, int32 lead);
// The same over a line store; a template, so that a braced list of lines
// still means the vector.
template <typename Store>
    requires std::same_as<Store, TLineStore>
int32 replay_start(const Store& lines, int32 index, int32 lead);

// The line being sung at the song time position: the last line, in the
// document's order, whose tag is at or before position; -1 when there is none.
int32 sung_line(const std::vector<std::string>& lines, int32 position);
template <typename Store>
    requires std::same_as<Store, TLineStore>
int32 sung_line(const Store& lines, int32 position);

// The earliest tag time after position, where the sung line may next change;
// -1 when no tag comes after it.
int32 next_tag_time(const std::vector<std::string>& lines, int32 position);
template <typename Store>
    requires std::same_as<Store, TLineStore>
int32 next_tag_time(const Store& lines, int32 position);
