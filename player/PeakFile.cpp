/*
 * Keeps a song's peaks and onsets in a binary cache file. Write flattens them and puts the
 * finished file in place by a rename; Read loads a file whole and hands it to Parse, which checks
 * every value before the caller's peaks change. The file's name comes from the song file's
 * identity, size and modification time, so a changed song gets another cache file.
 */
#include "player/PeakFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[8] = {'O', 'R', 'B', 'P', 'E', 'A', 'K', 'S'};
constexpr uint32 kVersion = 1;
// 8 bytes of magic and four numbers make 24: version, interval, peak count and onset count, in
// that order.
constexpr size_t kHeaderSize = sizeof(kMagic) + 4 * sizeof(uint32);

// Lowest byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0. get32 reverses it.
void put32(std::string* out, uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out->push_back(char((value >> shift) & 0xff));
}

uint32 get32(const uint8* bytes)
{
    return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16
        | uint32(bytes[3]) << 24;
}

std::string home_cache()
{
    const char* cache = getenv("XDG_CACHE_HOME");
    // A relative path is ignored, as it would depend on the current folder.
    if (cache != nullptr && cache[0] == '/')
        return cache;
    const char* home = getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.cache";
}

// Makes each missing folder of path, private to the user.
bool make_folders(const std::string& path)
{
    // The search starts at 1 to skip the leading slash: "/a/b" makes "/a", then "/a/b". Folders
    // that already exist are no error.
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

bool onsets_valid(const std::vector<int32>& onsets, int32 lengthMs)
{
    // Starting at -1 admits an onset at 0; after that each must be greater than the one before, so
    // duplicates fail.
    int32 previous = -1;
    for (int32 onset : onsets) {
        if (onset <= previous || onset >= lengthMs)
            return false;
        previous = onset;
    }
    return true;
}

} // namespace

std::string PeakFile::CacheFolder()
{
    return home_cache() + "/orbeat/peaks";
}

std::string PeakFile::CachePathFor(const std::string& songPath)
{
    struct stat info;
    if (stat(songPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return "";
    char name[160];
    snprintf(name, sizeof(name), "%llx-%llx-%llx-%llx.%09ld.peaks",
        (unsigned long long)info.st_dev, (unsigned long long)info.st_ino,
        (unsigned long long)info.st_size, (unsigned long long)info.st_mtim.tv_sec,
        long(info.st_mtim.tv_nsec));
    return CacheFolder() + "/" + name;
}

std::string PeakFile::Flatten(const SongPeaks& peaks)
{
    std::string out(kMagic, sizeof(kMagic));
    put32(&out, kVersion);
    put32(&out, SongPeaks::kIntervalMs);
    put32(&out, uint32(peaks.mins.size()));
    put32(&out, uint32(peaks.onsets.size()));
    // Each peak is a pair, minimum then maximum, so maxs must be at least as long as mins.
    for (size_t i = 0; i < peaks.mins.size(); i++) {
        out.push_back(char(peaks.mins[i]));
        out.push_back(char(peaks.maxs[i]));
    }
    for (int32 onset : peaks.onsets)
        put32(&out, uint32(onset));
    return out;
}

bool PeakFile::Parse(const void* data, size_t size, SongPeaks* peaks)
{
    const uint8* bytes = static_cast<const uint8*>(data);
    if (size < kHeaderSize || memcmp(bytes, kMagic, sizeof(kMagic)) != 0)
        return false;
    const uint8* header = bytes + sizeof(kMagic);
    size_t peakCount = get32(header + 8);
    size_t onsetCount = get32(header + 12);
    // The counts are bounded before anything is allocated by them, and the size must match
    // exactly: 1000 peaks and 10 onsets need 24 + 2000 + 40 = 2064 bytes.
    if (get32(header) != kVersion || get32(header + 4) != uint32(SongPeaks::kIntervalMs)
        || peakCount > kMaxPeaks || onsetCount > peakCount
        || size != kHeaderSize + 2 * peakCount + 4 * onsetCount)
        return false;
    SongPeaks read;
    read.mins.resize(peakCount);
    read.maxs.resize(peakCount);
    const uint8* peak = bytes + kHeaderSize;
    for (size_t i = 0; i < peakCount; i++, peak += 2) {
        read.mins[i] = int8(peak[0]);
        read.maxs[i] = int8(peak[1]);
        // With -128 refused and the maximum not below the minimum, both stay within -127 to 127.
        if (read.mins[i] > read.maxs[i] || read.mins[i] < -127)
            return false;
    }
    read.onsets.resize(onsetCount);
    for (size_t i = 0; i < onsetCount; i++, peak += 4) {
        uint32 onset = get32(peak);
        // A larger value would turn negative as an int32.
        if (onset > uint32(INT32_MAX))
            return false;
        read.onsets[i] = int32(onset);
    }
    if (!onsets_valid(read.onsets, read.LengthMs()))
        return false;
    *peaks = std::move(read);
    return true;
}

bool PeakFile::Read(const std::string& path, SongPeaks* peaks)
{
    // Not blocking, so that a pipe put in the file's place cannot hold the reader.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // Checked on the open descriptor, so it holds for the very file that is read. The limit
    // follows from Parse: 2 bytes a peak, and at most one 4-byte onset for each peak, make 6.
    bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && size_t(info.st_size) <= kHeaderSize + 6 * kMaxPeaks;
    std::string bytes;
    if (usable) {
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            // An early end of the file leaves done short, and the file is then not used.
            if (got <= 0)
                break;
            done += size_t(got);
        }
        usable = done == bytes.size();
    }
    close(fd);
    return usable && Parse(bytes.data(), bytes.size(), peaks);
}

bool PeakFile::Write(const std::string& path, const SongPeaks& peaks)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || !make_folders(path.substr(0, slash)))
        return false;
    // Made in the target's folder, so that the rename stays on one file system and readers see the
    // old file or the whole new one. mkstemp writes the real name into this string.
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    std::string bytes = Flatten(peaks);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        done += size_t(wrote);
    }
    bool written = done == bytes.size();
    // close comes first so that it runs even after a failed write; its own failure counts too, as
    // it can report a late write error.
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
