#pragma once

#include <mutex>
#include <set>
#include <string>

namespace kit::kernel {

// The socket files this process publishes, removed when the process exits so that
// other processes stop finding its ports at once. Files of a process that died
// without exiting are found stale (nobody listens) and removed by whoever sees them.
class PublishedFiles {
public:
    static PublishedFiles& Default();

    void Add(const std::string& path);
    void Remove(const std::string& path);

private:
    PublishedFiles() = default;
    static void RemoveAll();

    std::mutex fLock;
    std::set<std::string> fPaths;
};

} // namespace kit::kernel
