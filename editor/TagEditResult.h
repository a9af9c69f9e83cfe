#pragma once

#include "editor/LangText.h"

// What a time-tag operation did. When it went ahead (applied), the editor marks
// the document modified, whether or not any byte changed, and shows the status
// text; when it did not, nothing changed and nothing is to be shown.
struct TTagEditResult {
    bool applied = false;
    // Some line now differs from what it was, byte for byte.
    bool changed = false;
    TLangText status;
};
