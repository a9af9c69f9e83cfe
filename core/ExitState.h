#pragma once

#include <interface/Rect.h>
#include <string>

#include "framework/Archivable.h"

// What the editor remembers of its last run: the main window's frame, the editing
// mode, the folder a file panel showed last, and the separator new extended tags
// are written with (the save panel's choice).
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
};
