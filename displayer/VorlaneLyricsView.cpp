/*
 * Keeps the lines with their tags already parsed into times, and leaves all placement to Draw.
 * SetLyrics and SetNotice each clear what the other set and drop the highlight, so Draw can choose
 * by whether fNotice is empty. SetPosition invalidates only when the highlighted line changes,
 * which keeps frequent calls cheap.
 */
#include "displayer/VorlaneLyricsView.h"

#include "displayer/PrefsFont.h"
#include "lyrics/TimeTag.h"

namespace {

rgb_color mix(rgb_color a, rgb_color b)
{
    // The sums are made in int and so cannot wrap: 200 and 101 give 150.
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

void TVorlaneLyricsView::SetLyrics(const std::list<std::string>& lines)
{
    fLines.clear();
    fNotice.clear();
    // Each line is copied, as removing the tag edits it.
    for (std::string text : lines) {
        int32 time = -1;
        bool extended = false;
        if (time_tag_to_time(text, &time, &extended))
            remove_time_tag(&text);
        else
            time = -1;
        fLines.push_back({time, text});
    }
    fCurrent = -1;
    Invalidate();
}

void TVorlaneLyricsView::SetNotice(const std::string& notice)
{
    fLines.clear();
    fNotice = notice;
    fCurrent = -1;
    Invalidate();
}

void TVorlaneLyricsView::SetPosition(int32 position)
{
    // Finds the latest time not past position, without needing the lines sorted; of equal times
    // the last line wins. Times 1000, 3000, 3000 and -1 at position 3500 give index 2.
    int32 current = -1;
    for (size_t i = 0; i < fLines.size(); i++) {
        if (fLines[i].time >= 0 && fLines[i].time <= position
            && (current < 0 || fLines[i].time >= fLines[size_t(current)].time))
            current = int32(i);
    }
    if (current != fCurrent) {
        fCurrent = current;
        Invalidate();
    }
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
        // Rows wholly outside the view are skipped; the loop header still advances top for them.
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
        DrawString(fLines[i].text.c_str(), BPoint(row.left + 6, row.top + 2 + height.ascent));
    }
}
