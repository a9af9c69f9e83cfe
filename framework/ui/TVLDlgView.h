#pragma once

#include "framework/ui/TVLView.h"

// The main view of the maker's dialogs, on the panel colour. Its window hands it
// the keys the dialog takes as shortcuts: Enter presses the focused button or
// the default one, and a letter presses (or focuses) the control whose label
// begins with it.
class TTVLDlgView : public TTVLView {
public:
    TTVLDlgView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    ~TTVLDlgView() override = default;

    virtual void ShortCutDown(int32 rawChar, int32 key);
    // Searches the children of parent, depth first in child order, for the first
    // control whose label's first byte, lower-cased, is rawChar: a button is
    // clicked, a check box toggled and a radio button set (both invoked), a
    // menu field or any other control focused. False when none matched.
    bool ApplyCharShortCut(BView* parent, int32 rawChar, int32 key);
    // Makes this view the target of view, if it is a control, and of every
    // control below it.
    void SetTargetToThis(BView* view);
};
