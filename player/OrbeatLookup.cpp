#include "player/OrbeatLookup.h"

#include <app/Application.h>
#include <cstring>
#include <interface/Window.h>

#include "lyrics/LyricsName.h"
#include "player/OrbeatProtocol.h"
#include "player/OrbeatSongEntry.h"
#include "player/Orbeat_FrontEnd.h"

namespace {

// How long the walk waits for a busy window before passing it over: long enough
// for a window drawing on a loaded machine, short enough that a hung one cannot
// hold the caller for good.
constexpr bigtime_t kWindowLockTimeout = 3000000;

bool is_orbeat_window(BWindow* window)
{
    // The title is read under the window's lock, since its own thread may be
    // retitling it.
    if (window->LockWithTimeout(kWindowLockTimeout) != B_OK)
        return false;
    bool matches = strncmp(window->Title(), kOrbeatWindowTitlePrefix,
                       kOrbeatWindowTitlePrefixLength)
        == 0;
    window->Unlock();
    return matches;
}

BWindow* find_orbeat_window()
{
    if (be_app == nullptr)
        return nullptr;
    for (int32 i = 0;; i++) {
        BWindow* window = be_app->WindowAt(i);
        if (window == nullptr)
            return nullptr;
        if (is_orbeat_window(window))
            return window;
    }
}

} // namespace

bool get_current_song_entry(Orbeat_FrontEnd* frontEnd, OrbeatSongEntry* entry)
{
    // The player's latest word on the song, which may have come since the last tick.
    frontEnd->RefreshInfo();
    if (frontEnd->CountEntries() <= 0)
        return false;
    const std::string& current = frontEnd->CurrentPath();
    for (int32 index = 0;; index++) {
        OrbeatSongEntry candidate;
        if (!frontEnd->GetEntry(&candidate, index))
            return false;
        const char* name = candidate.filename != nullptr ? candidate.filename : "";
        if (current == name) {
            *entry = std::move(candidate);
            return true;
        }
    }
}

status_t get_orbeat_window(BWindow** window)
{
    BWindow* found = find_orbeat_window();
    if (found == nullptr)
        return -1;
    *window = found;
    return 0;
}

status_t get_orbeat_win_frame(BRect* frame)
{
    BWindow* found = find_orbeat_window();
    if (found == nullptr)
        return -1;
    *frame = found->Frame();
    return 0;
}

std::string lyrics_fname(const OrbeatSongEntry& entry)
{
    return lyrics_fname(entry.filename);
}
