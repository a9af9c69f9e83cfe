#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <app/Message.h>
#include <app/Messenger.h>
#include <storage/EntryRef.h>

struct inotify_event;

namespace kit {

template <typename T>
class NeverDestroyed;

// The process's node monitor: one inotify descriptor and one thread that turns
// its events into node-monitor messages for the targets watching each node.
// Messages are sent outside the lock, so a slow target never blocks a watch
// call; a target whose looper is gone loses its watches.
class NodeMonitorService {
public:
    static NodeMonitorService& Default();

    status_t Watch(const node_ref& node, uint32 flags, const BMessenger& target);
    status_t StopWatching(const BMessenger& target);
    // Ends the watches of every target in the looper with this port.
    void LooperGone(team_id team, port_id port);
    // For tests: the number of (node, target) watches.
    int32 CountWatches();

private:
    struct Listener {
        BMessenger target;
        uint32 flags;
    };
    struct Watched {
        node_ref node;
        std::string path;
        ino_t parent;
        struct stat last;
        std::vector<Listener> listeners;
    };
    struct Outgoing {
        BMessenger target;
        BMessage message;
    };
    // The halves of the moves in one batch of events, by their cookie.
    struct Batch {
        std::map<uint32, const inotify_event*> movedFrom;
        std::set<uint32> movedTo;
    };

    friend class NeverDestroyed<NodeMonitorService>;
    NodeMonitorService();
    void Start();
    void Stop();
    void Run();
    void Translate(const char* buffer, size_t length, std::vector<Outgoing>* out);
    void TranslateChild(const inotify_event& event, const Batch& batch,
        std::vector<Outgoing>* out);
    void TranslateSelf(const inotify_event& event, std::map<int, uint32>* sent,
        std::vector<Outgoing>* out);
    void Post(const Watched& watched, uint32 flag, const BMessage& message,
        std::vector<Outgoing>* out);
    void RemoveListeners(const std::function<bool(const Listener&)>& matches);

    std::mutex fLock;
    std::map<int, Watched> fWatches;
    int fInotify = -1;
    int fWake = -1;
    std::thread fThread;
};

} // namespace kit
