#pragma once

#include <cstddef>
#include <string>

#include "player/SongPeaks.h"

// The cache file of a song's peaks, kept under $XDG_CACHE_HOME/orbeat/peaks
// (else ~/.cache/orbeat/peaks), named after the song file's identity (device,
// inode, size and time of change), so that a changed or replaced song is read
// anew and a renamed one is not.
//
// Layout, little-endian: "ORBPEAKS", version (uint32, 1), interval in
// milliseconds (uint32, 10), peak count, onset count (uint32 each), then each
// peak as two signed bytes (lowest, highest), then each onset as uint32
// milliseconds. A reader takes only a file of exactly that size, within
// kMaxPeaks, with every peak's lowest at most its highest and the onsets
// ascending inside the song.
class PeakFile {
public:
    // Six hours of peaks: more is not a song, and bounds what a reader allocates.
    static constexpr size_t kMaxPeaks = size_t(6) * 3600 * 1000 / SongPeaks::kIntervalMs;

    // The cache file for the song at songPath; empty when the song cannot be
    // examined (missing, not a regular file).
    static std::string CachePathFor(const std::string& songPath);
    static std::string CacheFolder();

    // Whole bytes of a cache file into peaks; false, and peaks unchanged, when
    // they are not a valid cache file.
    static bool Parse(const void* data, size_t size, SongPeaks* peaks);
    static bool Read(const std::string& path, SongPeaks* peaks);
    // Writes through a temporary file in the same folder, renamed into place,
    // so that a reader sees the old file, none, or the whole new one.
    static bool Write(const std::string& path, const SongPeaks& peaks);
    static std::string Flatten(const SongPeaks& peaks);
};
