/*
 * Edits the time tags of one lyrics line directly in the caller's string. No state is kept between
 * calls: which word is stamped or moved next follows from the tags already in the text, so the
 * text must be stored back before the next key is handled. Each function returns what happened
 * together with a status text.
 */
#include "editor/WordTimingEdit.h"

#include <algorithm>
#include <vector>

#include "editor/LineTagEdit.h"
#include "lyrics/TimeTag.h"
#include "lyrics/WordTag.h"

namespace {

constexpr int32 kWordStep = 10;

} // namespace

TWordStampResult stamp_next_word(std::string* line, int32 lineIndex, int32 position, int32 offset,
    char separator)
{
    std::vector<TLineWord> words = line_words(*line);
    auto untimed = std::find_if(words.begin(), words.end(),
        [](const TLineWord& word) { return !word.timed; });
    TWordStampResult result;
    if (untimed == words.end()) {
        result.lineDone = true;
        return result;
    }
    // A sum below 0 becomes 0: position 200 with offset -500 stamps 0.
    int32 time = int32(std::max(int64(position) + offset, int64(0)));
    // The word is copied out first, because from and to are offsets into the unchanged line and
    // the inserted tag shifts the text behind them.
    const std::string word = line->substr(untimed->from, untimed->to - untimed->from);
    line->insert(untimed->from, word_tag_text(time));
    int32 oldTime = 0;
    bool extended = false;
    if (!time_tag_to_time(*line, &oldTime, &extended))
        put_head_tag(line, time, true, separator);
    result.lineDone = std::none_of(untimed + 1, words.end(),
        [](const TLineWord& word) { return !word.timed; });
    result.edit.applied = true;
    result.edit.changed = true;
    result.edit.status.Key("StatBarStr_Stamped_Word_1").Literal(word)
        .Key("StatBarStr_Stamped_Word_2").Number(int64(lineIndex) + 1);
    return result;
}

TTagEditResult nudge_last_word(std::string* line, char direction)
{
    if (direction != '+' && direction != '-')
        return {};
    std::vector<TLineWord> words = line_words(*line);
    // Searching from the end finds the last timed word by its place in the line, whenever it was
    // stamped.
    auto timed = std::find_if(words.rbegin(), words.rend(),
        [](const TLineWord& word) { return word.timed; });
    if (timed == words.rend())
        return {};
    int32 step = direction == '-' ? -kWordStep : kWordStep;
    const TWordTag& tag = timed->tag;
    std::string moved = word_tag_text(tag, int64(tag.time) + step);
    // Compared before the replacement, while tag.at and tag.length still fit the line; the same
    // text counts as unchanged.
    TTagEditResult result{.applied = true, .changed = moved != line->substr(tag.at, tag.length)};
    line->replace(tag.at, tag.length, moved);
    result.status.Key("StatBarStr_Fined_Word_Tag").Number(step).Literal(" [ms]");
    return result;
}

TTagEditResult remove_line_word_tags(std::string* line, int32 lineIndex)
{
    TTagEditResult result{.applied = true, .changed = remove_word_tags(line)};
    result.status.Key("StatBarStr_Removed_Word_Tags").Number(int64(lineIndex) + 1);
    return result;
}
