#pragma once

#include <string>
#include <storage/EntryRef.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace kit {

// The process-wide memory of which path a node (device and inode number) was
// last seen at. Filled whenever a reference is made from a path, so that
// entry_refs, whose directory is only a node number, resolve back to paths.
class NodePathCache {
public:
    static void Remember(dev_t device, ino_t node, const std::string& path);
    // Fills ref with the node that st describes and remembers it at path.
    static void RememberNode(const struct stat& st, const std::string& path, node_ref* ref);
    // The path of the node, verified to still be that node; false when unknown.
    static bool Find(dev_t device, ino_t node, std::string* path);
    // The path the node was last seen at, whether or not it is still there.
    static bool FindLastKnown(dev_t device, ino_t node, std::string* path);
};

} // namespace kit
