#include <cstdlib>
#include <string>
#include <vector>

#include "songtags/SongTags.h"
#include "songtags/SyncedLyrics.h"

// A song file's tags as they come (the first byte chooses its kind by name):
// reading never fails other than by its result, and lyrics written into a
// song that took them read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kNames[] = {"song.mp3", "song.flac", "song.ogg", "song.wav"};
    const std::string name = kNames[data[0] % 4];
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> lines;
    TSongTags::ReadLyrics(name, bytes, &lines);

    const std::vector<std::string> written = {"[00:01:00]<00:01:00>a <00:01:50>b", "c"};
    if (TSongTags::WriteLyrics(name, &bytes, written) != 0)
        return 0;
    std::vector<std::string> back;
    if (!TSongTags::ReadLyrics(name, bytes, &back) || back.empty())
        std::abort();
    // The synchronised form of what was read is stable from then on.
    std::vector<std::string> again = lines_from_synced(synced_entries(back));
    if (lines_from_synced(synced_entries(again)) != again)
        std::abort();
    return 0;
}
