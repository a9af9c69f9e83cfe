/*
 * Edits the tags of a whole list of lines in place: shifting them by a typed amount, converting
 * between the two tag forms, or deleting them. Shifting and converting share a helper that visits
 * the lines with a readable head tag, hands each to a callback and works out whether any bytes
 * changed. Where word tags are touched as well, lines without '<' are passed over. The results
 * carry the change flag and a status text built from language keys.
 */
#include "editor/DocumentTagEdit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "editor/LineTagEdit.h"
#include "lyrics/TimeTag.h"
#include "lyrics/WordTag.h"

namespace {

constexpr const char* kStdName = "Std_Time_Tag";
constexpr const char* kExtName = "Ext_Time_Tag";

// A tag's time rounded to its form's resolution, halves away from zero.
int64 rounded_step(int64 magnitude, bool negative, bool extended)
{
    // Rounding works on the unsigned magnitude and puts the sign back afterwards, which is what
    // sends halves away from zero. With 1000 ms steps, 1499 gives 1000 and 1500 gives 2000; -1500
    // gives -2000.
    int64 resolution = extended ? 10 : 1000;
    int64 step = (magnitude + resolution / 2) / resolution * resolution;
    return negative ? -step : step;
}

// Calls change(line, time, extended) for every line with a tag; true when any
// line's bytes changed.
template <typename Change>
bool change_tagged_lines(TLines* lines, Change change)
{
    bool changed = false;
    std::string before;
    for (std::string& line : *lines) {
        int32 time = 0;
        bool extended = false;
        if (!time_tag_to_time(line, &time, &extended))
            continue;
        before.assign(line, 0, std::min(line.size(), size_t(16)));
        size_t size = line.size();
        change(&line, time, extended);
        // Only the head can change, so comparing it and the length is enough.
        if (line.size() != size || line.compare(0, before.size(), before) != 0)
            changed = true;
    }
    return changed;
}

} // namespace

int32 parse_shift_amount(const char* text)
{
    if (text == nullptr)
        return 0;
    // strtoll itself stops at the long long bounds, so the clamp holds for a number of any length:
    // 99999999999 gives 2147483647.
    long long value = std::strtoll(text, nullptr, 10);
    return int32(std::clamp(value, (long long)INT32_MIN, (long long)INT32_MAX));
}

TTagEditResult shift_all_tags(TLines* lines, int32 amount, char separator)
{
    bool negative = amount < 0;
    // Widened before negating, because -INT32_MIN does not fit in 32 bits.
    int64 magnitude = negative ? -int64(amount) : int64(amount);
    bool bounded = false;
    TTagEditResult result{.applied = true};
    result.changed = change_tagged_lines(lines, [&](std::string* line, int32 time, bool extended) {
        if (put_head_tag(line, time + rounded_step(magnitude, negative, extended), extended,
                separator))
            bounded = true;
    });
    // Word tags use the 10 ms step whatever their line's head: an amount of -1234 moves a standard
    // head by -1000 and its words by -1230.
    const int64 wordStep = rounded_step(magnitude, negative, true);
    for (std::string& line : *lines) {
        if (line.find('<') == std::string::npos)
            continue;
        std::string before = line;
        if (shift_word_tags(&line, wordStep))
            bounded = true;
        if (line != before)
            result.changed = true;
    }
    result.status.Key("StatBarStr_Fined_Time_Tag").Literal(negative ? "-" : "")
        .Number(magnitude).Literal(" [ms]");
    if (bounded)
        result.status.Key("StatBarStr_Fined_Time_Tag_Bounded");
    return result;
}

TTagEditResult convert_all_tags(TLines* lines, bool toExtended, char separator)
{
    TTagEditResult result{.applied = true};
    result.changed = change_tagged_lines(lines, [&](std::string* line, int32 time, bool) {
        // The added 500 ms turn cutting off into rounding: 12499 becomes 12999 and stays in second
        // 12, 12500 becomes 13000.
        put_head_tag(line, toExtended ? int64(time) : int64(time) + 500, toExtended, separator);
    });
    result.status.Key("StatBarStr_Cvted_Tag_1").Key(toExtended ? kStdName : kExtName)
        .Key("StatBarStr_Cvted_Tag_2").Key(toExtended ? kExtName : kStdName)
        .Key("StatBarStr_Cvted_Tag_3");
    return result;
}

TTagEditResult delete_all_tags(TLines* lines)
{
    TTagEditResult result{.applied = true};
    for (std::string& line : *lines) {
        // Tags are only taken out here, so a different length is proof enough of a change.
        size_t size = line.size();
        remove_time_tag(&line);
        if (line.find('<') != std::string::npos)
            remove_word_tags(&line);
        if (line.size() != size)
            result.changed = true;
    }
    result.status.Key("StatBarStr_Deled_All_Time_Tag");
    return result;
}

TLangText convert_question(bool toExtended)
{
    TLangText question;
    question.Key("Ask_Cvt_Tag_1").Literal("\"").Key(toExtended ? kStdName : kExtName)
        .Literal("\"").Key("Ask_Cvt_Tag_2").Literal("\"").Key(toExtended ? kExtName : kStdName)
        .Literal("\"").Key("Ask_Cvt_Tag_3");
    return question;
}
