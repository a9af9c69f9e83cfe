#pragma once

#include <cstdio>
#include <string>
#include <vector>
#include <interface/View.h>

namespace bench {

// The row a key moves the highlight to: down to the last row, then back up, so
// that every step changes two neighbouring rows.
struct RowWalk {
    int32 row = 0;
    int32 step = 1;

    int32 Next(int32 rows)
    {
        if (row + step < 0 || row + step >= rows)
            step = -step;
        row += step;
        return row;
    }
};

// Forty lines of lyrics, Japanese and Latin mixed, as the tag-input view shows
// them. Each key moves the highlight one row, as a stamp does; the view then
// invalidates either all of itself or only the two rows that changed.
class LyricsView : public BView {
public:
    enum class Invalidation { WholeView, TwoRows };

    LyricsView(BRect frame, Invalidation invalidation = Invalidation::WholeView)
        : BView(frame, "lyrics", B_FOLLOW_ALL, B_WILL_DRAW), fInvalidation(invalidation)
    {
        BFont font(be_plain_font);
        font.SetFamilyAndFace("Haru", B_REGULAR_FACE);
        font.SetSize(12);
        font.SetFlags(B_FORCE_ANTIALIASING);
        SetFont(&font);
        for (int32 i = 0; i < kRows; i++) {
            char line[128];
            std::snprintf(line, sizeof(line), "[%02d:%02d:%02d] 歌詞の行 %d — lyrics line ラララ la la",
                i / 20, (i * 7) % 60, (i * 13) % 100, i + 1);
            fLines.push_back(line);
        }
    }

    static constexpr int32 kRows = 40;

    float LineHeight() const
    {
        font_height height;
        GetFontHeight(&height);
        return height.ascent + height.descent + height.leading;
    }

    BRect RowFrame(int32 row) const
    {
        float lineHeight = LineHeight();
        return BRect(0, float(row) * lineHeight, Bounds().right, float(row + 1) * lineHeight - 1);
    }

    // Draws the rows the update touches, as a list view does.
    void Draw(BRect update) override
    {
        font_height height;
        GetFontHeight(&height);
        for (int32 i = 0; i < kRows; i++) {
            BRect row = RowFrame(i);
            if (!row.Intersects(update))
                continue;
            if (i == fWalk.row) {
                SetHighColor(51, 51, 0);
                FillRect(row);
                SetHighColor(255, 255, 255);
            } else {
                SetHighColor(0, 0, 0);
            }
            DrawString(fLines[size_t(i)].c_str(), BPoint(4, row.top + height.ascent));
        }
    }

    void KeyDown(const char*, int32) override
    {
        int32 old = fWalk.row;
        int32 now = fWalk.Next(kRows);
        if (fInvalidation == Invalidation::WholeView) {
            Invalidate();
            return;
        }
        Invalidate(RowFrame(old));
        Invalidate(RowFrame(now));
    }

private:
    std::vector<std::string> fLines;
    Invalidation fInvalidation;
    RowWalk fWalk;
};

} // namespace bench
