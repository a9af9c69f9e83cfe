#pragma once

#include <support/SupportDefs.h>

// One playlist entry as the player reports it. The two texts are heap copies
// owned by the entry; a zeroed entry (both null) is valid and empty.
struct OrbeatSongEntry {
    OrbeatSongEntry() = default;
    ~OrbeatSongEntry();
    OrbeatSongEntry(const OrbeatSongEntry&) = delete;
    OrbeatSongEntry& operator=(const OrbeatSongEntry&) = delete;
    OrbeatSongEntry(OrbeatSongEntry&& other) noexcept;
    OrbeatSongEntry& operator=(OrbeatSongEntry&& other) noexcept;

    // Frees the texts it holds and takes copies of these.
    void SetTexts(const char* filename, const char* title);

    char* filename = nullptr;
    char* title = nullptr;
    int32 time = 0;
    int32 nr = 0;
    bool played = false;
};
