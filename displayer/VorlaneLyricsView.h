#pragma once

#include <interface/View.h>
#include <string>
#include <vector>

#include "core/Pref.h"
#include "lyrics/WordTag.h"

// The lyrics of the song now playing: the line whose time tag the position has
// passed is highlighted and kept in the middle; lines without a tag are dimmed.
// In a word-timed line the word the position has reached stands out as well.
// Without lyrics it shows a one-line notice instead.
class TVorlaneLyricsView : public BView {
public:
    explicit TVorlaneLyricsView(BRect frame);

    void SetPrefs(const TPref& prefs);
    // Lines of any container of strings, with their tags.
    template <typename Lines>
    void SetLyrics(const Lines& lines)
    {
        StartLyrics();
        for (const std::string& line : lines)
            AddLine(line);
        EndLyrics();
    }
    void SetNotice(const std::string& notice);
    // Moves the highlight for a position in milliseconds.
    void SetPosition(int32 position);
    // The first line or word time after position, where the highlight may
    // next move; -1 when none comes.
    int32 NextChange(int32 position) const;
    // The highlighted line, -1 before the first tag.
    int32 CurrentLine() const { return fCurrent; }
    // The highlighted word of that line, -1 when none is reached or the line
    // has no word tags.
    int32 CurrentWord() const { return fCurrentWord; }
    void Draw(BRect updateRect) override;

private:
    struct Line {
        int32 time; // milliseconds, -1 without a tag
        std::string text;
        std::vector<TTimedWord> words; // empty without word tags
    };

    void StartLyrics();
    void AddLine(const std::string& line);
    void EndLyrics();
    int32 WordAt(int32 line, int32 position) const;
    void DrawWord(const Line& line, BRect row, float baseline);

    TPref fPrefs;
    std::vector<Line> fLines;
    std::string fNotice;
    int32 fCurrent = -1;
    int32 fCurrentWord = -1;
};
