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
