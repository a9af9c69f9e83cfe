/*
 * Paints a two-row sample from its own copies of the preferences and texts; each setter stores new
 * values and invalidates the view, and Draw repaints both rows from them, back to front.
 */
#include "displayer/VorlanePreviewView.h"

#include "displayer/PrefsFont.h"

TVorlanePreviewView::TVorlanePreviewView(BRect frame)
    : BView(frame, "Preview", B_FOLLOW_NONE, B_WILL_DRAW)
{
}

void TVorlanePreviewView::SetPrefs(const TPref& prefs)
{
    fPrefs = prefs;
    Invalidate();
}

void TVorlanePreviewView::SetTexts(const std::string& line, const std::string& current)
{
    fLine = line;
    fCurrent = current;
    Invalidate();
}

void TVorlanePreviewView::Draw(BRect)
{
    BRect bounds = Bounds();
    float half = (bounds.top + bounds.bottom) / 2;
    SetHighColor(fPrefs.backgroundColor);
    FillRect(bounds);
    BFont font = prefs_font(fPrefs);
    SetFont(&font);
    SetHighColor(fPrefs.lyricsColor);
    DrawString(fLine.c_str(), BPoint(bounds.left + 6, half - 6));
    // With bounds from 0 to 60, half is 30: the ordinary text's baseline lies at 24, this box
    // spans 32 to 58 and its text sits at 52.
    BRect current(bounds.left + 2, half + 2, bounds.right - 2, bounds.bottom - 2);
    SetHighColor(fPrefs.activeBackColor);
    FillRect(current);
    if (fPrefs.activeFrame) {
        SetHighColor(fPrefs.activeFrameColor);
        StrokeRect(current);
    }
    SetHighColor(fPrefs.activeTextColor);
    DrawString(fCurrent.c_str(), BPoint(current.left + 4, current.bottom - 6));
}
