/*
 * Turns inotify events into B_NODE_MONITOR messages for the targets that watch a node. Watch
 * registers a node's path with inotify and keeps the listeners under the descriptor inotify
 * returns. A single thread in Run reads events in batches, has Translate and its helpers turn them
 * into queued messages, and sends these after the lock is released. fLock guards fWatches, which
 * the callers and the thread share. Default has to start the thread before Watch accepts a node,
 * and an eventfd wakes the thread so that Stop can join it.
 */
#include "nodemonitor/private/NodeMonitorService.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <app/AppDefs.h>
#include <app/Looper.h>
#include <nodemonitor/NodeMonitor.h>
#include <storage/NodePathCache.h>
#include <storage/PathUtilities.h>
#include "support/private/KitKeyMaker.h"
#include "support/private/NeverDestroyed.h"

namespace kit {

namespace {

// A target that does not take a message within this time misses it, so that one
// stuck looper cannot hold up every other watch.
constexpr bigtime_t kSendTimeout = 200000;

// Status and attribute watches ask for the same events, since inotify reports changes of both
// through IN_ATTRIB; TranslateSelf tells them apart later. IN_DONT_FOLLOW makes a watch on a link
// report the link itself, in line with the lstat calls used for nodes here.
uint32 inotify_mask(uint32 flags)
{
    uint32 mask = IN_DONT_FOLLOW;
    if (flags & B_WATCH_NAME)
        mask |= IN_MOVE_SELF | IN_DELETE_SELF;
    if (flags & (B_WATCH_STAT | B_WATCH_ATTR))
        mask |= IN_MODIFY | IN_ATTRIB;
    if (flags & B_WATCH_DIRECTORY)
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    return mask;
}

// Times are compared down to the nanosecond, so that two changes within one second can still be
// told apart. The result is 0 when none of the compared fields differ.
int32 changed_fields(const struct stat& before, const struct stat& after)
{
    int32 fields = 0;
    if (before.st_mode != after.st_mode)
        fields |= B_STAT_MODE;
    if (before.st_uid != after.st_uid)
        fields |= B_STAT_UID;
    if (before.st_gid != after.st_gid)
        fields |= B_STAT_GID;
    if (before.st_size != after.st_size)
        fields |= B_STAT_SIZE;
    if (before.st_atim.tv_sec != after.st_atim.tv_sec || before.st_atim.tv_nsec != after.st_atim.tv_nsec)
        fields |= B_STAT_ACCESS_TIME;
    if (before.st_mtim.tv_sec != after.st_mtim.tv_sec || before.st_mtim.tv_nsec != after.st_mtim.tv_nsec)
        fields |= B_STAT_MODIFICATION_TIME;
    if (before.st_ctim.tv_sec != after.st_ctim.tv_sec || before.st_ctim.tv_nsec != after.st_ctim.tv_nsec)
        fields |= B_STAT_CHANGE_TIME;
    return fields;
}

BMessage make_message(int32 opcode, dev_t device)
{
    BMessage message(B_NODE_MONITOR);
    message.AddInt32("opcode", opcode);
    message.AddInt32("device", int32(device));
    return message;
}

// Uses lstat, so a link gives its own node. The result is 0 when the path is already gone, which
// can happen because events are read some time after the change.
ino_t node_of(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Uses stat where node_of uses lstat: if the folder path is a link, the node of the real folder is
// wanted. The result is 0 on failure.
ino_t parent_of(const std::string& path)
{
    std::string folder, leaf;
    split_path(path, &folder, &leaf);
    struct stat st;
    return stat(folder.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string leaf_of(const std::string& path)
{
    std::string folder, leaf;
    split_path(path, &folder, &leaf);
    return leaf;
}

} // namespace

NodeMonitorService& NodeMonitorService::Default()
{
    // Its thread runs until the process ends; it is stopped at exit before the
    // objects registered earlier are destroyed.
    static NeverDestroyed<NodeMonitorService> sService;
    // The initializer of a static runs once even when several threads arrive here first, so there
    // is one thread, one exit handler and one looper observer.
    static const bool sStarted = [] {
        sService->Start();
        std::atexit([] { Default().Stop(); });
        add_looper_quit_observer(
            [](BLooper* looper) {
                Default().LooperGone(looper->Team(), looper->Port(kit::kit_key()));
            });
        return true;
    }();
    (void)sStarted;
    return *sService;
}

// Both descriptors are non-blocking, so a read that finds nothing returns at once instead of
// holding the thread. A failed call leaves -1, which Start tests before it makes the thread.
NodeMonitorService::NodeMonitorService()
    : fInotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      fWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

// Without both descriptors no thread is made, and Watch then answers B_UNSUPPORTED because fThread
// is not joinable.
void NodeMonitorService::Start()
{
    if (fInotify >= 0 && fWake >= 0)
        fThread = std::thread([this] { Run(); });
}

// Run waits in poll without a time limit, so the thread is joined only after the wake-up was
// written; otherwise the join might not return. If the write fails, the thread is detached
// instead. A second call finds nothing joinable and does nothing.
void NodeMonitorService::Stop()
{
    if (!fThread.joinable())
        return;
    uint64_t one = 1;
    if (write(fWake, &one, sizeof(one)) == sizeof(one))
        fThread.join();
    else
        fThread.detach();
}

// Adds, changes or ends the watch of one node for one target. inotify holds a single mask per node
// and a new inotify_add_watch replaces it, so the mask is built from the new flags together with
// those of the listeners already there. With a listener at 0x0001 and new flags of 0x0008, the
// node is watched for 0x0009, and Post later filters by each listener's own flags.
status_t NodeMonitorService::Watch(const node_ref& node, uint32 flags, const BMessenger& target)
{
    if (fInotify < 0 || !fThread.joinable())
        return B_UNSUPPORTED;
    std::lock_guard<std::mutex> guard(fLock);
    // The map is ordered by watch descriptor, so a node can only be found by walking it.
    auto watched = fWatches.begin();
    while (watched != fWatches.end() && !(watched->second.node == node))
        ++watched;
    if (flags == B_STOP_WATCHING) {
        // Stopping on a node that nobody watches is an error, but on a watched node a target
        // without a watch still gets B_OK.
        if (watched == fWatches.end())
            return B_BAD_VALUE;
        std::erase_if(watched->second.listeners,
            [&](const Listener& listener) { return listener.target == target; });
        if (watched->second.listeners.empty()) {
            // The kernel watch goes with its last listener. The IN_IGNORED event that follows then
            // finds no entry to erase.
            inotify_rm_watch(fInotify, watched->first);
            fWatches.erase(watched);
        }
        return B_OK;
    }
    std::string path;
    // inotify works on paths, so the node has to be turned back into one. A node whose path the
    // cache cannot give cannot be watched.
    if (!NodePathCache::Find(node.device, node.node, &path))
        return B_ENTRY_NOT_FOUND;
    uint32 all = flags;
    if (watched != fWatches.end()) {
        for (const Listener& listener : watched->second.listeners)
            all |= listener.flags;
    }
    int descriptor = inotify_add_watch(fInotify, path.c_str(), inotify_mask(all));
    if (descriptor < 0)
        return status_for_errno(errno);
    // The path may have changed hands between finding it and watching it.
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || st.st_dev != node.device || st.st_ino != node.node) {
        if (watched == fWatches.end() && fWatches.count(descriptor) == 0)
            inotify_rm_watch(fInotify, descriptor);
        return B_ENTRY_NOT_FOUND;
    }
    // inotify returns the same descriptor for a node it already watches, so a further target lands
    // in the existing entry. An empty listener list marks a new entry, because entries are erased
    // with their last listener. Only a new entry takes the path, parent and status; an existing
    // one keeps its last status, so that a change not yet read from the queue still shows as a
    // difference.
    Watched& entry = fWatches[descriptor];
    if (entry.listeners.empty()) {
        entry.node = node;
        entry.path = path;
        entry.parent = parent_of(path);
        entry.last = st;
    }
    // Keeps a target at most once per node, so that one change does not reach it twice.
    for (Listener& listener : entry.listeners) {
        if (listener.target == target) {
            listener.flags = flags;
            return B_OK;
        }
    }
    entry.listeners.push_back({target, flags});
    return B_OK;
}

// Succeeds even when the target had no watches, so callers may use it without knowing.
status_t NodeMonitorService::StopWatching(const BMessenger& target)
{
    RemoveListeners([&](const Listener& listener) { return listener.target == target; });
    return B_OK;
}

void NodeMonitorService::LooperGone(team_id team, port_id port)
{
    RemoveListeners([&](const Listener& listener) {
        return listener.target.Team() == team && listener.target.Port(kit::kit_key()) == port;
    });
}

int32 NodeMonitorService::CountWatches()
{
    std::lock_guard<std::mutex> guard(fLock);
    int32 count = 0;
    for (const auto& [descriptor, watched] : fWatches)
        count += int32(watched.listeners.size());
    return count;
}

// The predicate runs with fLock held and must not call back into the service, since the mutex is
// not recursive. erase returns the next position, which keeps the walk valid when an entry goes.
void NodeMonitorService::RemoveListeners(const std::function<bool(const Listener&)>& matches)
{
    std::lock_guard<std::mutex> guard(fLock);
    for (auto watched = fWatches.begin(); watched != fWatches.end();) {
        std::erase_if(watched->second.listeners, matches);
        if (watched->second.listeners.empty()) {
            inotify_rm_watch(fInotify, watched->first);
            watched = fWatches.erase(watched);
        } else {
            ++watched;
        }
    }
}

void NodeMonitorService::Run()
{
    struct pollfd sources[2] = {{fInotify, POLLIN, 0}, {fWake, POLLIN, 0}};
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        if (poll(sources, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake-up is tested first, so a stop takes effect even while events are still waiting
        // to be read.
        if (sources[1].revents != 0)
            return;
        // inotify hands out whole events only, so Translate can walk the buffer to its end without
        // meeting a partial one.
        ssize_t length = read(fInotify, buffer, sizeof(buffer));
        if (length <= 0)
            continue;
        // The queue holds its own targets and messages, not references into fWatches, so it stays
        // valid after the lock is released and the watches change.
        std::vector<Outgoing> out;
        {
            std::lock_guard<std::mutex> guard(fLock);
            Translate(buffer, size_t(length), &out);
        }
        for (Outgoing& outgoing : out) {
            status_t status = outgoing.target.SendMessage(&outgoing.message, BMessenger(), kSendTimeout);
            // A port that no longer exists ends all watches of the target, while other failures,
            // such as a timeout, leave them in place. StopWatching takes fLock, so this loop has
            // to run outside the guarded block above.
            if (status == B_BAD_PORT_ID)
                StopWatching(outgoing.target);
        }
    }
}

// Walks the batch twice. The first pass collects the halves of moves by cookie, because the second
// must know, on meeting a first half, whether its partner is in the batch too. The collected
// pointers lead into buffer and hold only during this call.
void NodeMonitorService::Translate(const char* buffer, size_t length, std::vector<Outgoing>* out)
{
    // A move inside the watched folders arrives as a pair of events with one
    // cookie; it becomes one moved message.
    Batch batch;
    for (size_t offset = 0; offset < length;) {
        auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        if ((event->mask & IN_MOVED_FROM) != 0 && event->len > 0)
            batch.movedFrom[event->cookie] = event;
        if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0)
            batch.movedTo.insert(event->cookie);
        // len counts the name with its padding, so the step lands on the next event: after a
        // 16-byte header and a len of 16, it starts 32 bytes further on.
        offset += sizeof(inotify_event) + event->len;
    }
    // Holds the opcodes already queued in this batch as bits, by watch descriptor.
    std::map<int, uint32> sent;
    for (size_t offset = 0; offset < length;) {
        auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += sizeof(inotify_event) + event->len;
        // The kernel sends IN_IGNORED when a watch has ended, either by removal or because the
        // node is gone, so its descriptor no longer stands for anything.
        if ((event->mask & IN_IGNORED) != 0) {
            fWatches.erase(event->wd);
            continue;
        }
        // Events of a watch that was just ended may still be queued. Dropping them here also keeps
        // the [] lookups in the helpers from creating empty entries.
        if (fWatches.count(event->wd) == 0)
            continue;
        // A name comes only with an event about an entry inside a watched folder; without one, the
        // event is about the watched node itself.
        if (event->len > 0)
            TranslateChild(*event, batch, out);
        else
            TranslateSelf(*event, &sent, out);
    }
}

// Handles entries created in, removed from or moved between watched folders. Other events about a
// child, such as IN_ATTRIB from a folder whose status is watched too, match no branch and give no
// message.
void NodeMonitorService::TranslateChild(const inotify_event& event, const Batch& batch,
    std::vector<Outgoing>* out)
{
    const Watched& folder = fWatches[event.wd];
    std::string path = join_path(folder.path, event.name);
    if (event.mask & (IN_CREATE | IN_DELETE)) {
        bool created = (event.mask & IN_CREATE) != 0;
        BMessage message = make_message(created ? B_ENTRY_CREATED : B_ENTRY_REMOVED, folder.node.device);
        message.AddInt64("directory", int64(folder.node.node));
        // A removed entry can no longer be looked up, so its node is sent as 0. A created one also
        // gives 0 if it has vanished again by now.
        message.AddInt64("node", created ? int64(node_of(path)) : 0);
        message.AddString("name", event.name);
        Post(folder, B_WATCH_DIRECTORY, message, out);
        return;
    }
    if (event.mask & IN_MOVED_FROM) {
        // A move with both halves is sent when its second half is seen; a lone
        // first half left the watched folders.
        if (batch.movedTo.count(event.cookie) != 0)
            return;
        BMessage message = make_message(B_ENTRY_REMOVED, folder.node.device);
        message.AddInt64("directory", int64(folder.node.node));
        message.AddInt64("node", 0);
        message.AddString("name", event.name);
        Post(folder, B_WATCH_DIRECTORY, message, out);
        return;
    }
    if (event.mask & IN_MOVED_TO) {
        auto from = batch.movedFrom.find(event.cookie);
        // If the first half is not in this batch, or the source folder is no longer watched, the
        // move is reported as a new entry.
        if (from == batch.movedFrom.end() || fWatches.count(from->second->wd) == 0) {
            BMessage message = make_message(B_ENTRY_CREATED, folder.node.device);
            message.AddInt64("directory", int64(folder.node.node));
            message.AddInt64("node", int64(node_of(path)));
            message.AddString("name", event.name);
            Post(folder, B_WATCH_DIRECTORY, message, out);
            return;
        }
        const Watched& source = fWatches[from->second->wd];
        // If a.txt leaves watched folder A and arrives in watched folder B as b.txt, one message
        // carries A and B as the directories, b.txt as the name and a.txt as the old name.
        BMessage message = make_message(B_ENTRY_MOVED, folder.node.device);
        message.AddInt64("from directory", int64(source.node.node));
        message.AddInt64("to directory", int64(folder.node.node));
        message.AddInt64("node", int64(node_of(path)));
        message.AddString("name", event.name);
        message.AddString("from name", from->second->name);
        size_t before = out->size();
        Post(folder, B_WATCH_DIRECTORY, message, out);
        // Listeners of the source folder need the message as well, but a target that watches both
        // folders should get it once. The search starts at before, so messages queued for earlier
        // events do not count as duplicates.
        if (&source != &folder) {
            std::vector<Outgoing> more;
            Post(source, B_WATCH_DIRECTORY, message, &more);
            for (Outgoing& outgoing : more) {
                bool known = false;
                for (size_t i = before; i < out->size(); i++)
                    known = known || (*out)[i].target == outgoing.target;
                if (!known)
                    out->push_back(std::move(outgoing));
            }
        }
    }
}

void NodeMonitorService::TranslateSelf(const inotify_event& event, std::map<int, uint32>* sent,
    std::vector<Outgoing>* out)
{
    Watched& watched = fWatches[event.wd];
    // The parent and the name are those recorded when the watch was made, so the message tells the
    // place the node had then.
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        bool removed = (event.mask & IN_DELETE_SELF) != 0;
        BMessage message = make_message(removed ? B_ENTRY_REMOVED : B_ENTRY_MOVED, watched.node.device);
        message.AddInt64(removed ? "directory" : "from directory", int64(watched.parent));
        message.AddInt64("node", int64(watched.node.node));
        message.AddString(removed ? "name" : "from name", leaf_of(watched.path).c_str());
        Post(watched, B_WATCH_NAME, message, out);
        return;
    }
    if ((event.mask & (IN_MODIFY | IN_ATTRIB)) == 0)
        return;
    struct stat now;
    // If the path is gone or leads to another node by now, there is nothing to compare with, and
    // the event is dropped.
    if (lstat(watched.path.c_str(), &now) != 0 || now.st_ino != watched.node.node)
        return;
    int32 fields = changed_fields(watched.last, now) & ~B_STAT_CHANGE_TIME;
    // The new status is the base for the next comparison. A file growing from 10 to 25 bytes gives
    // at least B_STAT_SIZE the first time; a second event without a further change gives 0.
    watched.last = now;
    // An attribute change touches only the change time; anything else is a
    // change of the node's status. Several events of one kind in one batch give
    // one message.
    bool statChanged = (event.mask & IN_MODIFY) != 0 || fields != 0;
    uint32 opcode = statChanged ? B_STAT_CHANGED : B_ATTR_CHANGED;
    // The opcode picks the bit: B_STAT_CHANGED, 4, gives 0x10 and B_ATTR_CHANGED, 5, gives 0x20,
    // so the two kinds do not suppress each other.
    uint32 bit = 1u << opcode;
    if (((*sent)[event.wd] & bit) != 0)
        return;
    (*sent)[event.wd] |= bit;
    BMessage message = make_message(int32(opcode), watched.node.device);
    message.AddInt64("node", int64(watched.node.node));
    if (statChanged) {
        // IN_MODIFY can arrive when an earlier batch has already stored the newer status. No
        // difference is left to see then, so the fields that a write usually touches are named.
        message.AddInt32("fields", fields != 0 ? fields : B_STAT_MODIFICATION_TIME | B_STAT_SIZE);
        Post(watched, B_WATCH_STAT, message, out);
    } else {
        Post(watched, B_WATCH_ATTR, message, out);
    }
}

// Only queues a copy for each listener that asked for flag; Run does the sending. fLock must be
// held, since the listeners are read here.
void NodeMonitorService::Post(const Watched& watched, uint32 flag, const BMessage& message,
    std::vector<Outgoing>* out)
{
    for (const Listener& listener : watched.listeners) {
        if ((listener.flags & flag) != 0)
            out->push_back({listener.target, message});
    }
}

} // namespace kit
