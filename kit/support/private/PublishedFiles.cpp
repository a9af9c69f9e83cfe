/*
 * Remembers the socket paths this process has published and unlinks them one by one on request, or
 * all together at exit.
 */
#include "support/private/PublishedFiles.h"

#include <cstdlib>
#include <unistd.h>

namespace kit::kernel {

PublishedFiles& PublishedFiles::Default()
{
    // Allocated once and not deleted, so the set is still usable while static objects are being
    // destroyed.
    static PublishedFiles* siFiles = [] {
        auto* files = new PublishedFiles;
        std::atexit(&PublishedFiles::RemoveAll);
        return files;
    }();
    return *siFiles;
}

void PublishedFiles::Add(const std::string& path)
{
    std::lock_guard<std::mutex> guard(fLock);
    fPaths.insert(path);
}

void PublishedFiles::Remove(const std::string& path)
{
    std::lock_guard<std::mutex> guard(fLock);
    // Only a path that was added is unlinked; removing it twice does nothing.
    if (fPaths.erase(path) > 0)
        unlink(path.c_str());
}

void PublishedFiles::RemoveAll()
{
    PublishedFiles& files = Default();
    std::lock_guard<std::mutex> guard(files.fLock);
    for (const std::string& path : files.fPaths)
        unlink(path.c_str());
    files.fPaths.clear();
}

} // namespace kit::kernel
