#pragma once

#include <support/SupportDefs.h>
#include <app/Messenger.h>
#include <storage/EntryRef.h>

class BHandler;
class BLooper;

// What to watch on a node; B_STOP_WATCHING ends the watch of one node and target.
enum {
    B_STOP_WATCHING = 0x0000,
    B_WATCH_NAME = 0x0001,
    B_WATCH_STAT = 0x0002,
    B_WATCH_ATTR = 0x0004,
    B_WATCH_DIRECTORY = 0x0008,
    B_WATCH_ALL = 0x000F,
};

// The "opcode" of a node-monitor message (B_NODE_MONITOR).
enum {
    B_ENTRY_CREATED = 1,
    B_ENTRY_REMOVED = 2,
    B_ENTRY_MOVED = 3,
    B_STAT_CHANGED = 4,
    B_ATTR_CHANGED = 5,
    B_DEVICE_MOUNTED = 6,
    B_DEVICE_UNMOUNTED = 7,
};

// The "fields" of a B_STAT_CHANGED message: what changed.
enum {
    B_STAT_MODE = 0x0001,
    B_STAT_UID = 0x0002,
    B_STAT_GID = 0x0004,
    B_STAT_SIZE = 0x0008,
    B_STAT_ACCESS_TIME = 0x0010,
    B_STAT_MODIFICATION_TIME = 0x0020,
    B_STAT_CHANGE_TIME = 0x0080,
};

// Watches a node (made by BEntry, BNode or BDirectory in this process) and sends
// node-monitor messages to the target: entries created, removed and moved in a
// watched folder (B_WATCH_DIRECTORY), the node itself removed or moved
// (B_WATCH_NAME), its status (B_WATCH_STAT) or its attributes (B_WATCH_ATTR)
// changed. Messages carry "opcode", "device", "node" and, as fits, "directory",
// "name", "from directory", "to directory", "from name" and "fields". Watching
// the same node for the same target again replaces the flags. A target's watches
// end when its looper ends.
status_t watch_node(const node_ref* node, uint32 flags, BMessenger target);
status_t watch_node(const node_ref* node, uint32 flags, const BHandler* handler,
    const BLooper* looper = nullptr);
status_t stop_watching(BMessenger target);
status_t stop_watching(const BHandler* handler, const BLooper* looper = nullptr);
