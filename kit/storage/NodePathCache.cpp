#include <storage/NodePathCache.h>

#include <map>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace kit {

namespace {

struct Cache {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::string> paths;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

bool is_node(const std::string& path, dev_t device, ino_t node)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == node;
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
    // The node may have moved or gone since. Its last path is kept all the
    // same: a folder moved away and back is found there again.
    if (!is_node(found, device, node))
        return false;
    *path = found;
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
