#pragma once

#include <cstdio>
#include <string>
#include <vector>
#include <interface/View.h>

namespace bench {

// Forty lines of lyrics, Japanese and Latin mixed, as the tag-input view shows them.
class LyricsView : public BView {
public:
    LyricsView(BRect frame) : BView(frame, "lyrics", B_FOLLOW_ALL, B_WILL_DRAW)
    {
        BFont font(be_plain_font);
        font.SetFamilyAndFace("Haru", B_REGULAR_FACE);
        font.SetSize(12);
        font.SetFlags(B_FORCE_ANTIALIASING);
        SetFont(&font);
        for (int32 i = 0; i < 40; i++) {
            char line[128];
            std::snprintf(line, sizeof(line), "[%02d:%02d:%02d] 歌詞の行 %d — lyrics line ラララ la la",
                i / 20, (i * 7) % 60, (i * 13) % 100, i + 1);
            fLines.push_back(line);
        }
    }

    float LineHeight() const
    {
        font_height height;
        GetFontHeight(&height);
        return height.ascent + height.descent + height.leading;
    }

    void Draw(BRect) override
    {
        font_height height;
        GetFontHeight(&height);
        float lineHeight = LineHeight();
        for (size_t i = 0; i < fLines.size(); i++) {
            if (int32(i) == fCurrent) {
                SetHighColor(51, 51, 0);
                FillRect(BRect(0, float(i) * lineHeight, Bounds().right, float(i + 1) * lineHeight - 1));
                SetHighColor(255, 255, 255);
            } else {
                SetHighColor(0, 0, 0);
            }
            DrawString(fLines[i].c_str(), BPoint(4, float(i) * lineHeight + height.ascent));
        }
    }

    void KeyDown(const char*, int32) override
    {
        fCurrent = (fCurrent + 1) % int32(fLines.size());
        Invalidate();
    }

private:
    std::vector<std::string> fLines;
    int32 fCurrent = 0;
};

} // namespace bench
