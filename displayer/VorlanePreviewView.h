#pragma once

#include <interface/View.h>
#include <string>

#include "core/Pref.h"

// Two rows of the editor's tag-input view as the given preferences would draw
// them: an ordinary line and the current line with its background and frame.
class TVorlanePreviewView : public BView {
public:
    explicit TVorlanePreviewView(BRect frame);

    void SetPrefs(const TPref& prefs);
    // The texts of the ordinary and the current row.
    void SetTexts(const std::string& line, const std::string& current);
    void Draw(BRect updateRect) override;

private:
    TPref fPrefs;
    std::string fLine;
    std::string fCurrent;
};
