#pragma once

#include <interface/Rect.h>
#include <string>

#include "framework/Archivable.h"

// What the editor remembers of its last run: the main window's frame, the editing
// mode, the folder a file panel showed last, and the separator new extended tags
// are written with (the save panel's choice), whether the waveform strip shows,
// and how stamps snap to where sounds start.
class TExitState : public tovali::TArchivable {
public:
    // Mode 0 (tag input, extended tags), the user's home, frame 5, 24, 400, 200.
    TExitState();

    bool Archive(BMessage* archive) override;
    bool Unarchive(const BMessage& archive) override;

    int32 mode = 0;
    std::string filePanelFolder;
    BRect windowFrame{5, 24, 400, 200};
    // kTagSeparatorColon or kTagSeparatorDot, "TSep".
    int32 tagSeparator = 0;
    // "ShWv": the waveform strip under the list in the tag-input modes. Hidden
    // until the user shows it: its moving play head wakes the window forty
    // times a second, and it takes a line of the list in the default window.
    bool showStrip = false;
    // "SnOn" and "SnWn": stamps move to the nearest onset within this many
    // milliseconds either side.
    bool snapToOnsets = false;
    int32 snapWindow = kDefaultSnapWindow;

    static constexpr int32 kDefaultSnapWindow = 120;
    static constexpr int32 kMaxSnapWindow = 1000;
};
