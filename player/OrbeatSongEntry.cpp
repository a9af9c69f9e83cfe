/*
 * Manages the entry's two heap texts: moves transfer them, SetTexts replaces them and the
 * destructor frees them.
 */
#include "player/OrbeatSongEntry.h"

#include <cstdlib>
#include <cstring>
#include <utility>

OrbeatSongEntry::~OrbeatSongEntry()
{
    free(filename);
    free(title);
}

OrbeatSongEntry::OrbeatSongEntry(OrbeatSongEntry&& other) noexcept
{
    *this = std::move(other);
}

OrbeatSongEntry& OrbeatSongEntry::operator=(OrbeatSongEntry&& other) noexcept
{
    // Without this check a self-move would free the texts it is about to keep.
    if (this == &other)
        return *this;
    free(filename);
    free(title);
    // Nulling the source keeps its destructor from freeing the same text again.
    filename = std::exchange(other.filename, nullptr);
    title = std::exchange(other.title, nullptr);
    time = other.time;
    nr = other.nr;
    played = other.played;
    return *this;
}

void OrbeatSongEntry::SetTexts(const char* newFilename, const char* newTitle)
{
    // Copying before freeing allows the arguments to be the entry's own texts.
    char* filenameCopy = strdup(newFilename != nullptr ? newFilename : "");
    char* titleCopy = strdup(newTitle != nullptr ? newTitle : "");
    free(filename);
    free(title);
    filename = filenameCopy;
    title = titleCopy;
}
