/*
 * Splits the text of a lyrics line at its word tags and rewrites those tags with a dot. One strict
 * parser, read_word_tag, decides what counts as a tag; the splitter, the check for tags and the
 * dotted form all go by it, so they agree on which '<' is plain text. The line tag is judged
 * apart, through time_tag_to_time. Nothing is kept between calls.
 */
#include "songtags/TimedWords.h"

#include "lyrics/TimeTag.h"

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads digits at *at, at most max of them, into *value; the count read.
size_t read_digits(const std::string& text, size_t* at, size_t max, int32* value)
{
    size_t count = 0;
    *value = 0;
    while (*at < text.size() && count < max && is_digit(text[*at])) {
        *value = *value * 10 + (text[*at] - '0');
        ++*at;
        ++count;
    }
    return count;
}

// The word tag starting at at ('<'): its time, and *end just past its '>'.
bool read_word_tag(const std::string& text, size_t at, int32* time, size_t* end)
{
    size_t pos = at + 1;
    int32 minutes = 0, seconds = 0, fraction = 0;
    if (read_digits(text, &pos, 3, &minutes) == 0 || pos >= text.size() || text[pos] != ':')
        return false;
    pos++;
    if (read_digits(text, &pos, 2, &seconds) != 2 || seconds > 59 || pos >= text.size())
        return false;
    if (text[pos] == ':' || text[pos] == '.') {
        pos++;
        // A fraction needs two or three digits: <1:05.25> gives (60 + 5) * 1000 + 250 = 65250,
        // while <1:05.5> is no tag.
        size_t digits = read_digits(text, &pos, 3, &fraction);
        if (digits < 2)
            return false;
        if (digits == 2)
            fraction *= 10;
    }
    if (pos >= text.size() || text[pos] != '>')
        return false;
    *time = (minutes * 60 + seconds) * 1000 + fraction;
    *end = pos + 1;
    return true;
}

bool is_extended_line_tag(const std::string& line)
{
    int32 time = 0;
    bool extended = false;
    // In [mm:ss:xx] the closing bracket is at index 9, so the size is checked before it is read;
    // index 6 is then the separator dotted_tags may change.
    return time_tag_to_time(line, &time, &extended) && extended && line.size() > 9
        && line[9] == ']';
}

} // namespace

std::vector<TTimedWord> read_timed_words(const std::string& text)
{
    std::vector<TTimedWord> words;
    size_t at = 0;
    while (at < text.size()) {
        int32 time = 0;
        size_t end = 0;
        if (text[at] == '<' && read_word_tag(text, at, &time, &end)) {
            words.push_back({time, ""});
            at = end;
            continue;
        }
        // back() needs an element, so text before any tag opens a word with time -1, which
        // has_word_tags passes over.
        if (words.empty())
            words.push_back({-1, ""});
        words.back().text += text[at++];
    }
    return words;
}

bool has_word_tags(const std::string& text)
{
    for (const TTimedWord& word : read_timed_words(text)) {
        if (word.time >= 0)
            return true;
    }
    return false;
}

std::string dotted_tags(const std::string& line)
{
    std::string result = line;
    if (is_extended_line_tag(result) && result[6] == ':')
        result[6] = '.';
    for (size_t at = result.find('<'); at != std::string::npos; at = result.find('<', at + 1)) {
        int32 time = 0;
        size_t end = 0;
        if (!read_word_tag(result, at, &time, &end))
            continue;
        // The last ':' is the separator only when it lies after the first: <01:02:03> becomes
        // <01:02.03>, but <01:02> stays as it is.
        size_t separator = result.rfind(':', end - 1);
        if (separator != std::string::npos && separator > result.find(':', at))
            result[separator] = '.';
        at = end - 1;
    }
    return result;
}

std::string word_tag(int32 time)
{
    std::string tag;
    time_to_time_tag(time, &tag, true);
    tag.front() = '<';
    tag.back() = '>';
    return tag;
}
