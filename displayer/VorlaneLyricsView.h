#pragma once

#include <interface/View.h>
#include <list>
#include <string>
#include <vector>

#include "core/Pref.h"

// The lyrics of the song now playing: the line whose time tag the position has
// passed is highlighted and kept in the middle; lines without a tag are dimmed.
// Without lyrics it shows a one-line notice instead.
class TVorlaneLyricsView : public BView {
public:
    explicit TVorlaneLyricsView(BRect frame);

    void SetPrefs(const TPref& prefs);
    void SetLyrics(const std::list<std::string>& lines);
    void SetNotice(const std::string& notice);
    // Moves the highlight for a position in milliseconds.
    void SetPosition(int32 position);
    // The highlighted line, -1 before the first tag.
    int32 CurrentLine() const { return fCurrent; }
    void Draw(BRect updateRect) override;

private:
    struct Line {
        int32 time; // milliseconds, -1 without a tag
        std::string text;
    };

    TPref fPrefs;
    std::vector<Line> fLines;
    std::string fNotice;
    int32 fCurrent = -1;
};
