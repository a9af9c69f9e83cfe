/*
 * Reads, writes and moves the word tags inside a lyrics line. read_word_tag is the one strict
 * parser, and the other functions walk a text and call it at each '<', so a malformed tag stays
 * ordinary text for all of them. line_words, word_tags and the two functions that edit through
 * word_tags begin after the line's head; read_timed_words and has_word_tags begin at byte 0.
 * Offsets in the results are valid only until the line changes.
 */
#include "lyrics/WordTag.h"

#include <algorithm>
#include <textencoding/LineBreak.h>
#include <textencoding/Utf8Sequence.h>

#include "lyrics/TimeTag.h"

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Both bytes must already be known to be digits and inside the text.
int32 two_digits(std::string_view text, size_t at)
{
    return 10 * (text[at] - '0') + (text[at + 1] - '0');
}

void append_digits(std::string* text, int32 value, int digits)
{
    for (int d = digits - 1; d >= 0; d--) {
        int32 power = d == 2 ? 100 : d == 1 ? 10 : 1;
        *text += char('0' + value / power % 10);
    }
}

// Time must already be bounded to 0 up to the largest tag. Hundredths are cut, not rounded: 83456
// gives <01:23.45> with two digits and <01:23.456> with three.
std::string tag_text(int32 time, int digits, char separator)
{
    int32 minutes = time / 60000;
    int32 seconds = time / 1000 % 60;
    int32 fraction = digits == 3 ? time % 1000 : time % 1000 / 10;
    std::string text = "<";
    append_digits(&text, minutes, 2);
    text += ':';
    append_digits(&text, seconds, 2);
    text += separator;
    append_digits(&text, fraction, digits);
    text += '>';
    return text;
}

// The code point at line[at] and its length; a byte that begins no
// well-formed sequence is a character of its own.
uint32 code_point_at(const std::string& line, size_t at, size_t* length)
{
    const auto* p = reinterpret_cast<const uint8*>(line.data()) + at;
    int sequence = kit::utf8_sequence_length(p, line.size() - at);
    if (sequence <= 0) {
        *length = 1;
        return 0xfffd;
    }
    *length = size_t(sequence);
    return kit::decode_utf8(p, sequence);
}

} // namespace

bool read_word_tag(std::string_view text, size_t at, TWordTag* tag)
{
    // <mm:ss.xx> is 10 bytes, <mm:ss.xxx> 11.
    if (at + 10 > text.size() || text[at] != '<')
        return false;
    std::string_view t = text.substr(at);
    if (!is_digit(t[1]) || !is_digit(t[2]) || t[3] != ':' || !is_digit(t[4]) || !is_digit(t[5])
        || (t[6] != ':' && t[6] != '.') || !is_digit(t[7]) || !is_digit(t[8]))
        return false;
    int digits = 2;
    // The tenth byte decides the form: '>' ends a tag of hundredths, a digit must be followed by
    // '>'.
    if (t[9] != '>') {
        if (t.size() < 11 || !is_digit(t[9]) || t[10] != '>')
            return false;
        digits = 3;
    }
    int32 fraction = two_digits(t, 7);
    // Both forms end as milliseconds: "34" gives 340 and "345" gives 345. Seconds above 59 are
    // accepted, so <00:75.00> reads as 75000 and is written back as <01:15.00>.
    fraction = digits == 3 ? fraction * 10 + (t[9] - '0') : fraction * 10;
    tag->at = at;
    tag->length = size_t(digits + 8);
    tag->time = two_digits(t, 1) * 60000 + two_digits(t, 4) * 1000 + fraction;
    tag->digits = digits;
    tag->separator = t[6];
    return true;
}

std::string word_tag_text(int32 time, char separator)
{
    return tag_text(std::clamp(time, int32(0), kMaxTagTime), 2, separator);
}

std::string word_tag_text(const TWordTag& tag, int64 time, bool* bounded)
{
    int64 most = tag.digits == 3 ? kMaxWordTagTime : kMaxTagTime;
    // Bounding in 64 bits comes before the narrowing to int32, so a large shift cannot wrap round.
    int64 kept = std::clamp(time, int64(0), most);
    if (bounded != nullptr)
        *bounded = kept != time;
    return tag_text(int32(kept), tag.digits, tag.separator);
}

size_t line_head_length(const std::string& line)
{
    int32 time = 0;
    bool extended = false;
    if (!time_tag_to_time(line, &time, &extended))
        return 0;
    // time_tag_to_time does not look for the ']', so a line without one has no head to skip.
    size_t close = line.find(']');
    return close == std::string::npos ? 0 : close + 1;
}

// In "[00:12.34]<00:12.34>first <00:13.00>second" the head takes 10 bytes and the words are [20,
// 25) and [36, 42). open means the last word still lacks its end; pending means a tag waits for
// the next word, even across spaces.
std::vector<TLineWord> line_words(const std::string& line)
{
    std::vector<TLineWord> words;
    bool open = false;
    bool pending = false;
    TWordTag pendingTag;
    uint32 previous = ' ';
    auto close = [&](size_t at) {
        if (open)
            words.back().to = at;
        open = false;
    };
    for (size_t at = line_head_length(line); at < line.size();) {
        TWordTag tag;
        if (line[at] == '<' && read_word_tag(line, at, &tag)) {
            close(at);
            // Of several tags before one word the first one times it.
            if (!pending)
                pendingTag = tag;
            pending = true;
            previous = ' ';
            at += tag.length;
            continue;
        }
        size_t length = 0;
        uint32 c = code_point_at(line, at, &length);
        if (kit::is_break_space(c)) {
            close(at);
        } else if (!open || kit::may_break_between(previous, c)) {
            close(at);
            TLineWord word;
            word.from = at;
            word.timed = pending;
            // An untimed word may carry an earlier tag here, so timed must be checked before tag
            // is used.
            word.tag = pendingTag;
            words.push_back(word);
            pending = false;
            open = true;
        }
        previous = c;
        at += length;
    }
    close(line.size());
    return words;
}

std::vector<TWordTag> word_tags(const std::string& line)
{
    std::vector<TWordTag> tags;
    // The search may resume inside a tag just read, since a tag holds no second '<'.
    for (size_t at = line.find('<', line_head_length(line)); at != std::string::npos;
         at = line.find('<', at + 1)) {
        TWordTag tag;
        if (read_word_tag(line, at, &tag))
            tags.push_back(tag);
    }
    return tags;
}

// The new time is cut to the tag's own precision: 5 milliseconds added to <00:10.00> change
// nothing, while 5 taken away give <00:09.99>.
bool shift_word_tags(std::string* line, int64 step)
{
    std::vector<TWordTag> tags = word_tags(*line);
    bool bounded = false;
    // From the end, so that the places of the tags before stay as they were.
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
        bool stopped = false;
        line->replace(tag->at, tag->length, word_tag_text(*tag, tag->time + step, &stopped));
        bounded = bounded || stopped;
    }
    return bounded;
}

bool remove_word_tags(std::string* line)
{
    std::vector<TWordTag> tags = word_tags(*line);
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag)
        line->erase(tag->at, tag->length);
    return !tags.empty();
}

// "Hey <00:13.00>you" gives {-1, "Hey "} and {13000, "you"}. A tag with nothing after it still
// gives an entry, with empty text.
std::vector<TTimedWord> read_timed_words(const std::string& text)
{
    std::vector<TTimedWord> words;
    for (size_t at = 0; at < text.size();) {
        TWordTag tag;
        if (text[at] == '<' && read_word_tag(text, at, &tag)) {
            words.push_back({tag.time, ""});
            at += tag.length;
            continue;
        }
        if (words.empty())
            words.push_back({-1, ""});
        words.back().text += text[at++];
    }
    return words;
}

bool has_word_tags(const std::string& text)
{
    TWordTag tag;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (read_word_tag(text, at, &tag))
            return true;
    }
    return false;
}
