#include <storage/NodePathCache.h>

#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <storage/PathUtilities.h>
#include <utility>

namespace kit {

namespace {

struct Cache {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::string> paths;
};

// A local static is built on first use, so even static constructors elsewhere can call in.
Cache& cache()
{
    static Cache instance;
    return instance;
}

// lstat does not follow links, so a link now standing at the path does not pass for its target.
bool is_node(const std::string& path, dev_t device, ino_t node)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == node;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Where a node last seen at stale is now, when it was only renamed inside the
// folder that held it; the one folder read keeps this cheap.
bool find_renamed(const std::string& stale, dev_t device, ino_t node, std::string* path)
{
    std::string folder, leaf;
    split_path(stale, &folder, &leaf);
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return false;
    while (dirent* entry = readdir(dir.get())) {
        if (entry->d_ino != node)
            continue;
        std::string candidate = join_path(folder, entry->d_name);
        if (is_node(candidate, device, node)) {
            *path = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

void NodePathCache::Remember(dev_t device, ino_t node, const std::string& path)
{
    std::lock_guard<std::mutex> guard(cache().lock);
    cache().paths[{device, node}] = path;
}

void NodePathCache::RememberNode(const struct stat& st, const std::string& path, node_ref* ref)
{
    Remember(st.st_dev, st.st_ino, path);
    ref->device = st.st_dev;
    ref->node = st.st_ino;
}

bool NodePathCache::Find(dev_t device, ino_t node, std::string* path)
{
    std::string found;
    if (!FindLastKnown(device, node, &found))
        return false;
    if (is_node(found, device, node)) {
        *path = found;
        return true;
    }
    // The node has moved or gone since. A node renamed in its folder is
    // followed, as a reference follows its folder; otherwise its last path is
    // kept, so that a folder moved away and back is found there again.
    if (!find_renamed(found, device, node, path))
        return false;
    Remember(device, node, *path);
    return true;
}

bool NodePathCache::FindLastKnown(dev_t device, ino_t node, std::string* path)
{
    std::lock_guard<std::mutex> guard(cache().lock);
    auto entry = cache().paths.find({device, node});
    if (entry == cache().paths.end())
        return false;
    *path = entry->second;
    return true;
}

} // namespace kit
