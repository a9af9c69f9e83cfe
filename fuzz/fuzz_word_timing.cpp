#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/WordTimingEdit.h"
#include "lyrics/TimeTag.h"
#include "lyrics/WordTag.h"

// The first four bytes are a playback position, the rest a line. Its words
// must lie in order inside the line, each timed one behind its tag; a stamp
// adds one word tag (and a line tag when there was none) and nothing else; a
// shift by whole hundredths there and back, reaching no bound, gives every tag
// its time back; taking the word tags out takes exactly their bytes, and the
// timed words of a line without a head put together are the line without them.
namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void check_words(const std::string& line)
{
    size_t end = line_head_length(line);
    for (const TLineWord& word : line_words(line)) {
        check(word.from >= end && word.from < word.to && word.to <= line.size());
        if (word.timed)
            check(word.tag.at >= end && word.tag.at + word.tag.length <= word.from);
        end = word.to;
    }
}

std::string without_word_tags(std::string line)
{
    remove_word_tags(&line);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    int32 position = 0;
    std::memcpy(&position, data, sizeof(position));
    const std::string line(reinterpret_cast<const char*>(data) + 4, size - 4);
    check_words(line);

    std::string stamped = line;
    TWordStampResult result = stamp_next_word(&stamped, 0, position, 0, ':');
    check_words(stamped);
    if (!result.edit.applied) {
        check(stamped == line);
    } else {
        check(word_tags(stamped).size() == word_tags(line).size() + 1);
        std::string plain = without_word_tags(stamped);
        if (line_head_length(line) == 0)
            plain.erase(0, line_head_length(plain));
        check(plain == without_word_tags(line));
    }

    const std::vector<TWordTag> tags = word_tags(line);
    bool inRange = true;
    size_t tagBytes = 0;
    for (const TWordTag& tag : tags) {
        inRange = inRange && tag.time <= (tag.digits == 3 ? kMaxWordTagTime : kMaxTagTime);
        tagBytes += tag.length;
    }
    std::string shifted = line;
    int64 step = int64(position % 10000) * 10;
    if (!shift_word_tags(&shifted, step) && inRange) {
        check(!shift_word_tags(&shifted, -step));
        std::vector<TWordTag> back = word_tags(shifted);
        check(back.size() == tags.size());
        for (size_t i = 0; i < tags.size(); i++)
            check(back[i].time == tags[i].time && back[i].at == tags[i].at);
    }
    check(without_word_tags(shifted) == without_word_tags(line));

    std::string removed = line;
    check(remove_word_tags(&removed) == !tags.empty());
    check(removed.size() == line.size() - tagBytes);

    if (line_head_length(line) == 0) {
        std::string joined;
        for (const TTimedWord& word : read_timed_words(line))
            joined += word.text;
        check(joined == removed);
        check(has_word_tags(line) == !tags.empty());
    }
    return 0;
}
