/*
 * Stores the editor's state as named message fields and reads it back. The values with limits are
 * checked before they replace the current ones.
 */
#include "core/ExitState.h"

#include <app/Message.h>
#include <storage/FindDirectory.h>
#include <storage/Path.h>

#include "lyrics/TimeTag.h"

namespace {

std::string user_home()
{
    // Without a home directory the file panel starts at the root.
    BPath home;
    if (find_directory(B_USER_DIRECTORY, &home) != B_OK || home.Path() == nullptr)
        return "/";
    return home.Path();
}

} // namespace

TExitState::TExitState() : filePanelFolder(user_home()) {}

bool TExitState::Archive(BMessage* archive)
{
    bool ok = TArchivable::Archive(archive);
    // &= does not short-circuit, so a failed field still lets the later ones be added.
    ok &= archive->AddInt32("Mode", mode) == B_OK;
    ok &= archive->AddString("_FPF", filePanelFolder.c_str()) == B_OK;
    ok &= archive->AddRect("_WFr", windowFrame) == B_OK;
    ok &= archive->AddInt32("TSep", tagSeparator) == B_OK;
    ok &= archive->AddBool("ShWv", showStrip) == B_OK;
    ok &= archive->AddBool("SnOn", snapToOnsets) == B_OK;
    ok &= archive->AddInt32("SnWn", snapWindow) == B_OK;
    return ok;
}

bool TExitState::Unarchive(const BMessage& archive)
{
    // The base's result is kept for the end, so the fields are read even when it fails.
    bool base = TArchivable::Unarchive(archive);
    bool found = FindInt32(archive, "Mode", &mode) == B_OK;
    found &= FindString(archive, "_FPF", &filePanelFolder) == B_OK;
    found &= FindRect(archive, "_WFr", &windowFrame) == B_OK;
    // Files of earlier runs have no separator; they still count as whole.
    int32 separator = tagSeparator;
    if (FindInt32(archive, "TSep", &separator) == B_OK
        && (separator == kTagSeparatorColon || separator == kTagSeparatorDot))
        tagSeparator = separator;
    // Nor the strip and snapping: those keep their defaults.
    FindBool(archive, "ShWv", &showStrip);
    FindBool(archive, "SnOn", &snapToOnsets);
    int32 window = snapWindow;
    // Zero, negative and too large values are dropped; kMaxSnapWindow itself is accepted.
    if (FindInt32(archive, "SnWn", &window) == B_OK && window > 0 && window <= kMaxSnapWindow)
        snapWindow = window;
    // Only the base and the first three fields count; a missing or refused separator, strip or
    // snapping value does not make this false.
    return base && found;
}
