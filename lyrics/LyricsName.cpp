/*
 * Prefers the song's "lrc" sibling and falls back to the "txt" name without checking that it
 * exists.
 */
#include "lyrics/LyricsName.h"

#include <storage/Entry.h>

#include "framework/TVLString.h"

std::string lyrics_fname(const char* songPath)
{
    const std::string song = songPath != nullptr ? songPath : "";
    std::string lrc = reext(song, "lrc");
    if (BEntry(lrc.c_str(), false).Exists())
        return lrc;
    return reext(song, "txt");
}
