/*
 * Keeps the lyrics as parsed lines and derives the highlighted line and word from a song position.
 * Tags are stripped once, when lines are added, so drawing works on plain text. SetPosition asks
 * for a redraw when the line or word changes, and NextChange tells the caller when another
 * position is worth sending. Lyrics and notice exclude each other: setting one clears the other.
 */
#include "displayer/VorlaneLyricsView.h"

#include "displayer/PrefsFont.h"
#include "lyrics/TimeTag.h"

namespace {

// The sums are ints, so 200 and 100 give 150 instead of wrapping at 256.
rgb_color mix(rgb_color a, rgb_color b)
{
    return make_color(uint8((a.red + b.red) / 2), uint8((a.green + b.green) / 2),
        uint8((a.blue + b.blue) / 2));
}

} // namespace

TVorlaneLyricsView::TVorlaneLyricsView(BRect frame)
    : BView(frame, "LyricsView", B_FOLLOW_ALL, B_WILL_DRAW)
{
}

void TVorlaneLyricsView::SetPrefs(const TPref& prefs)
{
    fPrefs = prefs;
    Invalidate();
}

void TVorlaneLyricsView::StartLyrics()
{
    fLines.clear();
    fNotice.clear();
}

void TVorlaneLyricsView::AddLine(const std::string& line)
{
    std::string text = line;
    int32 time = -1;
    bool extended = false;
    if (time_tag_to_time(text, &time, &extended))
        remove_time_tag(&text);
    else
        time = -1;
    std::vector<TTimedWord> words;
    if (has_word_tags(text)) {
        words = read_timed_words(text);
        text.clear();
        // The text is joined from the words, so that DrawWord can measure the words before the
        // reached one in it.
        for (const TTimedWord& word : words)
            text += word.text;
    }
    fLines.push_back({time, std::move(text), std::move(words)});
}

void TVorlaneLyricsView::EndLyrics()
{
    // The old indexes do not fit the new lines; nothing is highlighted until the next SetPosition.
    fCurrent = -1;
    fCurrentWord = -1;
    Invalidate();
}

void TVorlaneLyricsView::SetNotice(const std::string& notice)
{
    fLines.clear();
    fNotice = notice;
    fCurrent = -1;
    fCurrentWord = -1;
    Invalidate();
}

void TVorlaneLyricsView::SetPosition(int32 position)
{
    int32 current = -1;
    // Takes the latest time not after position, so lines need not be in time order: 1000, 5000,
    // 3000 at position 4000 gives index 2. Of equal times the later line wins.
    for (size_t i = 0; i < fLines.size(); i++) {
        if (fLines[i].time >= 0 && fLines[i].time <= position
            && (current < 0 || fLines[i].time >= fLines[size_t(current)].time))
            current = int32(i);
    }
    int32 word = WordAt(current, position);
    if (current != fCurrent || word != fCurrentWord) {
        fCurrent = current;
        fCurrentWord = word;
        Invalidate();
    }
}

int32 TVorlaneLyricsView::NextChange(int32 position) const
{
    int32 next = -1;
    auto consider = [&](int32 time) {
        // A time equal to position counts as reached already, so the search is for strictly later
        // ones.
        if (time > position && (next < 0 || time < next))
            next = time;
    };
    for (const Line& line : fLines) {
        consider(line.time);
        for (const TTimedWord& word : line.words)
            consider(word.time);
    }
    return next;
}

int32 TVorlaneLyricsView::WordAt(int32 line, int32 position) const
{
    if (line < 0)
        return -1;
    const std::vector<TTimedWord>& words = fLines[size_t(line)].words;
    int32 reached = -1;
    for (size_t i = 0; i < words.size(); i++) {
        if (words[i].time >= 0 && words[i].time <= position
            && (reached < 0 || words[i].time >= words[size_t(reached)].time))
            reached = int32(i);
    }
    return reached;
}

// The reached word in the colours of the line turned round.
void TVorlaneLyricsView::DrawWord(const Line& line, BRect row, float baseline)
{
    std::string before;
    for (int32 i = 0; i < fCurrentWord; i++)
        before += line.words[size_t(i)].text;
    std::string word = line.words[size_t(fCurrentWord)].text;
    // Trailing spaces stay out of the box. For a word of spaces alone npos + 1 wraps to 0 and the
    // whole word is erased.
    word.erase(word.find_last_not_of(' ') + 1);
    // The inset of 6 must match the one Draw uses for the line, or the word would not cover
    // itself.
    float left = row.left + 6 + StringWidth(before.c_str());
    BRect box(left - 1, row.top, left + StringWidth(word.c_str()), row.bottom);
    SetHighColor(fPrefs.activeTextColor);
    FillRect(box);
    SetHighColor(fPrefs.activeBackColor);
    DrawString(word.c_str(), BPoint(left, baseline));
}

void TVorlaneLyricsView::Draw(BRect)
{
    BRect bounds = Bounds();
    SetHighColor(fPrefs.backgroundColor);
    FillRect(bounds);
    BFont font = prefs_font(fPrefs);
    SetFont(&font);
    font_height height;
    font.GetHeight(&height);
    float lineHeight = height.ascent + height.descent + height.leading + 4;
    if (!fNotice.empty()) {
        SetHighColor(fPrefs.lyricsColor);
        DrawString(fNotice.c_str(), BPoint(6, 6 + height.ascent));
        return;
    }
    // The current line sits in the middle; before the first tag, the first does.
    float middle = (bounds.top + bounds.bottom - lineHeight) / 2;
    float top = middle - float(fCurrent < 0 ? 0 : fCurrent) * lineHeight;
    for (size_t i = 0; i < fLines.size(); i++, top += lineHeight) {
        // Rows out of sight are skipped, while the loop header still moves top on.
        if (top + lineHeight < bounds.top || top > bounds.bottom)
            continue;
        BRect row(bounds.left, top, bounds.right, top + lineHeight - 1);
        rgb_color text = fPrefs.lyricsColor;
        if (int32(i) == fCurrent) {
            SetHighColor(fPrefs.activeBackColor);
            FillRect(row);
            text = fPrefs.activeTextColor;
        } else if (fLines[i].time < 0) {
            text = mix(fPrefs.lyricsColor, fPrefs.backgroundColor);
        }
        SetHighColor(text);
        float baseline = row.top + 2 + height.ascent;
        DrawString(fLines[i].text.c_str(), BPoint(row.left + 6, baseline));
        if (int32(i) == fCurrent && fCurrentWord >= 0)
            DrawWord(fLines[i], row, baseline);
    }
}
