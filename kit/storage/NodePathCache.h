#pragma once

#include <string>
#include <sys/types.h>

namespace kit {

// The process-wide memory of which path a node (device and inode number) was
// last seen at. Filled whenever a reference is made from a path, so that
// entry_refs, whose directory is only a node number, resolve back to paths.
class NodePathCache {
public:
    static void Remember(dev_t device, ino_t node, const std::string& path);
    // The path of the node, verified to still be that node; false when unknown.
    static bool Find(dev_t device, ino_t node, std::string* path);
};

} // namespace kit
