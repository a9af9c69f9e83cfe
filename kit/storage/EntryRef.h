#pragma once

#include <string>
#include <support/SupportDefs.h>

// A reference to a file system entry: the device and directory node that hold it
// and its leaf name. It survives flattening into a message, so a reference read
// back in another process names the same entry.
struct entry_ref {
    dev_t device = -1;
    ino_t directory = 0;
    char* name = nullptr;

    entry_ref();
    entry_ref(dev_t dev, ino_t dir, const char* leaf);
    entry_ref(const entry_ref& other);
    entry_ref& operator=(const entry_ref& other);
    ~entry_ref();

    status_t set_name(const char* leaf);
    bool operator==(const entry_ref& other) const;
    bool operator!=(const entry_ref& other) const { return !(*this == other); }
};

// A reference to a node: the device and the node's number.
struct node_ref {
    dev_t device = -1;
    ino_t node = 0;

    bool operator==(const node_ref& other) const = default;
};

namespace kit {

// The path the reference's entry had when its folder was last seen, even when
// the folder has moved or gone since; false when this process never knew it.
bool last_known_path(const entry_ref& ref, std::string* path);

// The flattened form of a reference, as messages and archive files carry it:
// device and directory as 64-bit integers, the leaf name with its NUL, then the
// folder's path with its NUL when this process knows it, so that a reference
// read back in another process still resolves.
std::string flatten_entry_ref(const entry_ref& ref);

// Reads that form, with or without the folder's path; outside input, so it never
// reads past size. A folder path that names an existing folder wins over the
// stored numbers (device numbers need not survive a restart).
status_t unflatten_entry_ref(const void* data, size_t size, entry_ref* ref);

} // namespace kit
