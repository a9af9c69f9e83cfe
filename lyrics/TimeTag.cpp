#include "lyrics/TimeTag.h"

#include <algorithm>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A two-byte field whose first byte is a digit; the second byte is taken as it
// stands (as a signed byte), so a damaged field still yields a number.
int32 read_field(std::string_view text, size_t at)
{
    if (!is_digit(text[at]))
        return 0;
    return 10 * (text[at] - '0') + (int8(text[at + 1]) - '0');
}

// Two zero-filled digits; the bounded time keeps every field below 100.
void append_field(std::string* text, int32 value)
{
    *text += char('0' + value / 10);
    *text += char('0' + value % 10);
}

} // namespace

bool time_tag_to_time(std::string_view text, int32* time, bool* extended)
{
    if (text.size() < 7 || text[0] != '[')
        return false;
    int32 minutes = read_field(text, 1);
    int32 seconds = read_field(text, 4);
    // A hundredths field follows a separator; without that check a standard tag
    // written before a lyric that starts with a digit would read back as another,
    // extended time.
    bool hasHundredths = text.size() > 8 && (text[6] == ':' || text[6] == '.')
        && is_digit(text[7]);
    int32 hundredths = hasHundredths ? read_field(text, 7) : 0;
    *time = minutes * 60000 + seconds * 1000 + hundredths * 10;
    *extended = hasHundredths;
    return true;
}

bool time_to_time_tag(int32 time, std::string* tag, bool extended)
{
    return time_to_time_tag(time, tag, extended, ':');
}

bool time_to_time_tag(int32 time, std::string* tag, bool extended, char separator)
{
    time = std::clamp(time, int32(0), kMaxTagTime);
    int32 minutes = time / 60000;
    int32 rest = time - minutes * 60000;
    int32 seconds = rest / 1000;
    int32 hundredths = (rest - seconds * 1000) / 10;
    std::string text = "[";
    append_field(&text, minutes);
    text += ':';
    append_field(&text, seconds);
    if (extended) {
        text += separator;
        append_field(&text, hundredths);
    }
    text += ']';
    *tag = std::move(text);
    return true;
}

void remove_time_tag(std::string* line)
{
    size_t close = line->find(']');
    if (line->find('[') == 0 && close != std::string::npos)
        line->erase(0, close + 1);
}

char tag_separator_char(int32 separator)
{
    return separator == kTagSeparatorDot ? '.' : ':';
}
