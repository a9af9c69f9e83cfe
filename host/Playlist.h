#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

// The songs the player knows, in order, and which one is current. The same file
// may stand in it more than once.
class Playlist {
public:
    struct Entry {
        std::string path;    // the full path: bytes, not necessarily UTF-8
        std::string title;   // the file name without its extension
        int32 time = 0;      // the song's length in milliseconds, once known
        int32 nr = 0;        // its number in the list, from 1
        bool played = false;
    };

    void Add(const std::string& path);
    int32 Count() const { return int32(fEntries.size()); }
    // Null for an index out of range.
    const Entry* At(int32 index) const;
    Entry* At(int32 index);

    int32 Current() const { return fCurrent; }
    // False, and nothing changed, for an index out of range.
    bool SetCurrent(int32 index);

private:
    std::vector<Entry> fEntries;
    int32 fCurrent = -1;
};
