#pragma once

#include <cstddef>
#include <string>
#include <support/SupportDefs.h>

// The player's information record, exactly 124 bytes, copied byte for byte from
// its answer. The client reads the position and the path; the other fields are
// the player's.
struct OrbeatInfo {
    int32 state = 0;            // offset 0: 0 stopped, 1 playing, 2 paused
    int32 position = 0;         // offset 4: milliseconds into the song now playing
    int32 length = 0;           // offset 8: the song's length in milliseconds
    char path[112] = {};        // offset 12: NUL-terminated path of the song now playing

    // The path field's text; a field without a NUL ends at the field's end.
    std::string Path() const;
    // Copies as much of path as fits, always leaving a NUL.
    void SetPath(const char* path);
};

constexpr size_t kOrbeatInfoSize = 124;
// The values of the state field.
constexpr int32 kOrbeatStopped = 0;
constexpr int32 kOrbeatPlaying = 1;
constexpr int32 kOrbeatPaused = 2;
static_assert(sizeof(OrbeatInfo) == kOrbeatInfoSize);
static_assert(offsetof(OrbeatInfo, position) == 4);
static_assert(offsetof(OrbeatInfo, path) == 12);
