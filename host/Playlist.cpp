/*
 * Stores songs in the order they are added and hands them out by index from 0, while the number
 * kept in each entry starts at 1. Both lookups check the range, and SetCurrent relies on that
 * check.
 */
#include "host/Playlist.h"

#include <filesystem>

namespace {

std::string title_of(const std::string& path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.mp3" becomes "a.b", while ".mp3" stays whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace

void Playlist::Add(const std::string& path)
{
    Entry entry;
    // The add-ons' clients match the song now playing by its full path.
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    entry.path = error ? path : full.string();
    entry.title = title_of(path);
    entry.nr = Count() + 1;
    fEntries.push_back(entry);
}

const Playlist::Entry* Playlist::At(int32 index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &fEntries[size_t(index)];
}

Playlist::Entry* Playlist::At(int32 index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &fEntries[size_t(index)];
}

bool Playlist::SetCurrent(int32 index)
{
    if (At(index) == nullptr)
        return false;
    fCurrent = index;
    return true;
}
