/*
 * Converts lyrics lines with time tags to and from the timed entries of synchronised lyrics, and
 * to plain and LRC text. In the entries a line feed at the start opens a new line and the space
 * between two words leads the later word, whereas in the lines a space may end the earlier word.
 * The two directions, add_line_entries and compose_line, must keep to the same conventions or line
 * breaks and spaces are lost on the way back.
 */
#include "songtags/SyncedLyrics.h"

#include "lyrics/TimeTag.h"
#include "lyrics/WordTag.h"

namespace {

// The line's tag time and its text after the tag; false for an untimed line.
bool split_line_tag(const std::string& line, int32* time, std::string* body)
{
    bool extended = false;
    if (!time_tag_to_time(line, time, &extended))
        return false;
    *body = line;
    remove_time_tag(body);
    return true;
}

// Moves the spaces that end text to the start of the next entry, where the
// synchronised form expects a word's separator.
std::string take_trailing_spaces(std::string* text)
{
    // Text made of spaces alone is moved whole and left empty.
    size_t end = text->find_last_not_of(' ');
    size_t keep = end == std::string::npos ? 0 : end + 1;
    std::string spaces = text->substr(keep);
    text->erase(keep);
    return spaces;
}

// A later line at 1000 with "Hello " at 1000 and "world" at 1500 becomes {1000, "\nHello"} and
// {1500, " world"}. If its first word starts later than the line, the line gets an entry of its
// own holding just the line feed. The first line has no line feed.
void add_line_entries(int32 lineTime, const std::string& body, bool first,
    std::vector<TSyncedEntry>* entries)
{
    std::vector<TTimedWord> words = read_timed_words(body);
    std::string start = first ? "" : "\n";
    size_t next = 0;
    // A first word untimed or sung at the line's time shares the line's entry.
    if (!words.empty() && (words[0].time < 0 || words[0].time == lineTime))
        start += words[next++].text;
    entries->push_back({uint32(lineTime), start});
    for (; next < words.size(); next++) {
        // The spaces go to the next timed entry; before an untimed word they are put back, as it
        // joins the same entry.
        std::string spaces = take_trailing_spaces(&entries->back().text);
        if (words[next].time < 0)
            entries->back().text += spaces + words[next].text;
        else
            entries->push_back({uint32(words[next].time), spaces + words[next].text});
    }
}

// Entry times are unsigned and may exceed what a tag can show, so they are capped before the cast
// to int32.
std::string line_tag(uint32 time)
{
    std::string tag;
    time_to_time_tag(int32(std::min<uint32>(time, kMaxTagTime)), &tag, true);
    return tag;
}

// Tells whether line feeds divide the entries. Counting starts at the second entry, because a line
// feed before the first or after the last separates nothing.
bool marks_line_starts(const std::vector<TSyncedEntry>& entries)
{
    for (size_t i = 1; i < entries.size(); i++) {
        const std::string& text = entries[i].text;
        if ((!text.empty() && (text[0] == '\n' || text[0] == '\r'))
            || (!entries[i - 1].text.empty() && entries[i - 1].text.back() == '\n'))
            return true;
    }
    return false;
}

std::string strip_line_ends(std::string text)
{
    while (!text.empty() && (text[0] == '\r' || text[0] == '\n'))
        text.erase(0, 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Borrows pointers into the caller's entries, so it must not outlive them.
struct LineEntries {
    std::vector<const TSyncedEntry*> entries;
};

// Needs at least one entry, whose time becomes the line tag. A line of one entry gets no word
// tags; with more, {1000, "\nHello"} and {1500, " world"} give the line tag, a tag for 1000,
// "Hello", a space, a tag for 1500 and "world".
std::string compose_line(const LineEntries& line)
{
    std::string text = line_tag(line.entries.front()->time);
    bool timedWords = line.entries.size() > 1;
    for (size_t i = 0; i < line.entries.size(); i++) {
        std::string word = strip_line_ends(line.entries[i]->text);
        size_t lead = word.find_first_not_of(' ');
        std::string spaces = word.substr(0, lead == std::string::npos ? word.size() : lead);
        word.erase(0, spaces.size());
        text += spaces;
        // An empty first entry only marks the line's start, which the line tag already says.
        if (timedWords && !(i == 0 && word.empty()))
            text += word_tag_text(int32(std::min<uint32>(line.entries[i]->time, kMaxTagTime)), ':');
        text += word;
    }
    return text;
}

// Checks the layout that dotted_tags depends on: in "[01:23:45]" the second colon is at index 6
// and the bracket at index 9.
bool is_extended_line_tag(const std::string& line)
{
    int32 time = 0;
    bool extended = false;
    return time_tag_to_time(line, &time, &extended) && extended && line.size() > 9
        && line[9] == ']';
}

// The line with the ':' before the hundredths of its line tag and of each word
// tag written as '.', the form most players read.
std::string dotted_tags(const std::string& line)
{
    std::string result = line;
    if (is_extended_line_tag(result) && result[6] == ':')
        result[6] = '.';
    // One character replaces another, so the positions found beforehand stay right.
    for (const TWordTag& tag : word_tags(result))
        result[tag.at + 6] = '.';
    return result;
}

} // namespace

// Lines without a time are left out. Whether an entry is the first is judged by the entries so
// far, so untimed lines at the top do not put a line feed before the first timed one.
std::vector<TSyncedEntry> synced_entries(const std::vector<std::string>& lines)
{
    std::vector<TSyncedEntry> entries;
    for (const std::string& line : lines) {
        int32 time = 0;
        std::string body;
        if (split_line_tag(line, &time, &body))
            add_line_entries(time, body, entries.empty(), &entries);
    }
    return entries;
}

std::vector<std::string> lines_from_synced(const std::vector<TSyncedEntry>& entries)
{
    std::vector<LineEntries> lines;
    // Without line feeds between them, entries are taken as whole lines, one each.
    bool oneEach = !marks_line_starts(entries);
    // Starts as true so that the first entry opens a line; lines.back() below relies on it.
    bool lineEnded = true;
    for (const TSyncedEntry& entry : entries) {
        bool starts = oneEach || lineEnded
            || (!entry.text.empty() && (entry.text[0] == '\n' || entry.text[0] == '\r'));
        if (starts)
            lines.push_back({});
        lines.back().entries.push_back(&entry);
        // A line feed that starts the entry does not also end it.
        size_t text = entry.text.find_first_not_of("\r\n");
        // An entry of a line feed alone opens a line and leaves it open, so the words after it
        // join that line.
        lineEnded = text != std::string::npos && entry.text.back() == '\n';
    }
    std::vector<std::string> result;
    result.reserve(lines.size());
    for (const LineEntries& line : lines)
        result.push_back(compose_line(line));
    return result;
}

// Untimed lines are kept here, unlike in synced_entries; joining the words' texts drops the word
// tags.
std::string plain_lyrics(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); i++) {
        if (i > 0)
            text += '\n';
        std::string body = lines[i];
        int32 time = 0;
        bool extended = false;
        if (time_tag_to_time(body, &time, &extended))
            remove_time_tag(&body);
        for (const TTimedWord& word : read_timed_words(body))
            text += word.text;
    }
    return text;
}

// Keeps all lines, timed or not, with no line feed after the last.
std::string lrc_lyrics(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); i++) {
        if (i > 0)
            text += '\n';
        text += dotted_tags(lines[i]);
    }
    return text;
}

// Takes "\n", "\r" and "\r\n" as one line end each. "a\r\n\nb\n" gives "a", "" and "b": an empty
// line inside is kept, while the final line end adds none.
std::vector<std::string> split_lyrics_text(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c != '\n' && c != '\r') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            i++;
        lines.push_back(std::move(line));
        // A moved-from string has no promised content, so it is cleared before the next line is
        // gathered.
        line.clear();
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}
