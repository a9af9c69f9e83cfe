/*
 * Edits the time tag at the head of one lyric line in place. Stamping and nudging work out a new
 * time and write it through put_head_tag, which bounds it and replaces a tag already there. The
 * results tell whether the text changed and carry a status built from language keys.
 */
#include "editor/LineTagEdit.h"

#include <algorithm>

#include "lyrics/TimeTag.h"

bool put_head_tag(std::string* line, int64 time, bool extended, char separator)
{
    // Clamped while still 64 bits wide, so narrowing to int32 can't change the value. The function
    // returns true when the clamp moved the time.
    int32 bounded = int32(std::clamp(time, int64(0), int64(kMaxTagTime)));
    std::string tag;
    time_to_time_tag(bounded, &tag, extended, separator);
    // Only a head that reads as a tag is replaced: a short bracketed head such as
    // "[ab]" is lyric text and stays behind the new tag.
    int32 oldTime = 0;
    bool oldExtended = false;
    if (time_tag_to_time(*line, &oldTime, &oldExtended))
        remove_time_tag(line);
    line->insert(0, tag);
    return bounded != time;
}

bool set_head_separator(std::string* line, char separator)
{
    const std::string& t = *line;
    auto digit = [&](size_t at) { return t[at] >= '0' && t[at] <= '9'; };
    // The size test comes first, as the indexes reach 9. With '.' as separator "[01:23:45]"
    // becomes "[01:23.45]"; a second call returns false.
    if (t.size() < 10 || t[0] != '[' || t[3] != ':' || t[9] != ']' || (t[6] != ':' && t[6] != '.')
        || !digit(1) || !digit(2) || !digit(4) || !digit(5) || !digit(7) || !digit(8)
        || t[6] == separator)
        return false;
    (*line)[6] = separator;
    return true;
}

TTagEditResult stamp_line_tag(std::string* line, int32 lineIndex, int32 position, int32 offset,
    bool extended, char separator)
{
    // Widened before adding, so the sum can't overflow; position 1200 with offset -1500 gives 0.
    int64 time = std::max(int64(position) + offset, int64(0));
    int64 lineNumber = int64(lineIndex) + 1;
    TTagEditResult result{.applied = true};
    int32 oldTime = 0;
    bool oldExtended = false;
    if (time_tag_to_time(*line, &oldTime, &oldExtended)) {
        result.status.Key("StatBarStr_Replaced_Tag_1").Number(lineNumber)
            .Key("StatBarStr_Replaced_Tag_2").Number(time - oldTime)
            .Key("StatBarStr_Replaced_Tag_3");
    } else {
        result.status.Key("StatBarStr_Inserted_New_Tag").Number(lineNumber);
    }
    std::string before = *line;
    put_head_tag(line, time, extended, separator);
    // Stamping a tag identical to the old one counts as applied but not changed.
    result.changed = *line != before;
    return result;
}

TTagEditResult remove_line_tag(std::string* line, int32 lineIndex)
{
    size_t size = line->size();
    remove_time_tag(line);
    TTagEditResult result{.applied = true, .changed = line->size() != size};
    result.status.Key("StatBarStr_Removed_Tag").Number(int64(lineIndex) + 1);
    return result;
}

TTagEditResult nudge_line_tag(std::string* line, char direction, char separator)
{
    int32 time = 0;
    bool extended = false;
    if ((direction != '+' && direction != '-') || !time_tag_to_time(*line, &time, &extended))
        return {};
    // Extended tags move by 10 ms, others by a full second. Nudging down from 0 stays at 0 through
    // the clamp in put_head_tag.
    int32 step = extended ? 10 : 1000;
    if (direction == '-')
        step = -step;
    std::string before = *line;
    put_head_tag(line, int64(time) + step, extended, separator);
    TTagEditResult result{.applied = true, .changed = *line != before};
    result.status.Key("StatBarStr_Fined_One_Time_Tag").Number(step).Literal(" [ms]");
    return result;
}
