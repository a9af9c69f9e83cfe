#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/DocumentTagEdit.h"
#include "editor/LineTagEdit.h"
#include "lyrics/TimeTag.h"
#include "lyrics/WordTag.h"

// The first four bytes are a shift amount, the rest a document of lines. Every
// operation must leave untagged lines byte for byte, keep what followed each tag,
// and write only tags that read back to a time a tag can show; a shift moves
// word tags too, and nothing else.
namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// What a line keeps behind its head when its tag is replaced.
std::string rest_of(const std::string& line)
{
    std::string rest = line;
    remove_time_tag(&rest);
    return rest;
}

// The line without its word tags, when they may have moved.
std::string words_kept(std::string line, bool wordsMove)
{
    if (wordsMove)
        remove_word_tags(&line);
    return line;
}

void check_rewritten(const TLines& before, const TLines& after, int form, bool wordsMove = false)
{
    check(before.size() == after.size());
    auto was = before.begin();
    for (const std::string& line : after) {
        int32 oldTime = 0, time = -1;
        bool oldExtended = false, extended = false;
        if (!time_tag_to_time(*was, &oldTime, &oldExtended)) {
            check(words_kept(line, wordsMove) == words_kept(*was, wordsMove));
        } else {
            check(time_tag_to_time(line, &time, &extended));
            check(time >= 0 && time <= kMaxTagTime);
            check(extended == (form < 0 ? oldExtended : form == 1));
            size_t tagSize = extended ? 10 : 7;
            check(words_kept(line.substr(tagSize), wordsMove)
                == words_kept(rest_of(*was), wordsMove));
        }
        ++was;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    int32 amount = 0;
    std::memcpy(&amount, data, sizeof(amount));
    std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);
    TLines lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));

    TLines shifted = lines;
    shift_all_tags(&shifted, amount, (amount & 2) != 0 ? '.' : ':');
    check_rewritten(lines, shifted, -1, true);
    for (bool toExtended : {true, false}) {
        TLines converted = lines;
        convert_all_tags(&converted, toExtended);
        check_rewritten(lines, converted, toExtended ? 1 : 0);
    }

    std::string line = lines.front();
    bool extended = (amount & 1) != 0;
    stamp_line_tag(&line, 0, amount, amount, extended);
    int32 time = -1;
    bool readExtended = !extended;
    check(time_tag_to_time(line, &time, &readExtended) && readExtended == extended);
    check(time >= 0 && time <= kMaxTagTime);
    int32 oldTime = 0;
    bool oldExtended = false;
    const std::string& old = lines.front();
    std::string kept = time_tag_to_time(old, &oldTime, &oldExtended) ? rest_of(old) : old;
    check(line.compare(extended ? 10 : 7, std::string::npos, kept) == 0);
    std::string nudged = lines.front();
    nudge_line_tag(&nudged, amount < 0 ? '-' : '+');
    check_rewritten({lines.front()}, {nudged}, -1);
    return 0;
}
