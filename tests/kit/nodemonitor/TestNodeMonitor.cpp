/*
 * Runs watch_node and stop_watching end to end: a test changes real files in its fresh folder and
 * checks the messages that reach a handler. MonitorRecorder queues messages on the looper's thread
 * and the test's thread takes them out, so its mutex and condition variable join the two. A watch
 * has to be in place before the change it should report, and expectations follow the order of the
 * changes, because taking one message discards the ones queued before it. WatchingLooper ties the
 * life of a looper and its recorder to a test's scope.
 */
#include <nodemonitor/NodeMonitor.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <app/AppDefs.h>
#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <storage/Entry.h>
#include <storage/Node.h>
#include "nodemonitor/private/NodeMonitorService.h"

#include "kit/storage/StorageFixture.h"

namespace {

// Messages are to arrive within a second of the change.
constexpr auto kDeadline = std::chrono::seconds(1);

// The start value 0 gives a field that the message lacks a defined result, which then fails the
// caller's comparison.
int32 int32_of(const BMessage& message, const char* name)
{
    int32 value = 0;
    message.FindInt32(name, &value);
    return value;
}

int64 int64_of(const BMessage& message, const char* name)
{
    int64 value = 0;
    message.FindInt64(name, &value);
    return value;
}

// FindString hands out a pointer into the message; returning a std::string copies the text, so the
// result stays valid when the message is reused for the next Take.
std::string string_of(const BMessage& message, const char* name)
{
    const char* value = "";
    message.FindString(name, &value);
    return value;
}

// Keeps the node-monitor messages it receives, in order.
class MonitorRecorder : public BHandler {
public:
    MonitorRecorder() : BHandler("monitor recorder") {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != B_NODE_MONITOR) {
            BHandler::MessageReceived(message);
            return;
        }
        std::lock_guard<std::mutex> guard(fLock);
        // Stores a copy, because the looper deletes the message once it has been dispatched.
        fMessages.push_back(*message);
        fArrived.notify_all();
    }

    // Takes the first message with the opcode, waiting for it; earlier messages
    // of other opcodes are dropped.
    bool Take(int32 opcode, BMessage* found)
    {
        std::unique_lock<std::mutex> lock(fLock);
        // The predicate runs under the lock, at once and after each wake-up, and consumes the
        // queue as it searches. With created, stat changed and moved queued, asking for moved
        // drops the first two and leaves whatever follows it. An emptied queue means waiting on,
        // and the deadline covers the whole wait, not each message. False means that no match came
        // in time, and found is then untouched.
        return fArrived.wait_for(lock, kDeadline, [&] {
            while (!fMessages.empty()) {
                BMessage next = fMessages.front();
                fMessages.pop_front();
                if (int32_of(next, "opcode") == opcode) {
                    *found = next;
                    return true;
                }
            }
            return false;
        });
    }

    // A snapshot that neither waits nor removes anything, so an empty result only says that
    // nothing has arrived so far.
    std::vector<int32> Opcodes()
    {
        std::lock_guard<std::mutex> guard(fLock);
        std::vector<int32> opcodes;
        for (const BMessage& message : fMessages)
            opcodes.push_back(int32_of(message, "opcode"));
        return opcodes;
    }

private:
    // Guards fMessages, which the looper's thread fills and the test's thread empties.
    std::mutex fLock;
    std::condition_variable fArrived;
    std::deque<BMessage> fMessages;
};

// A running looper with a recorder in it; quit when the object goes.
class WatchingLooper {
public:
    WatchingLooper() : looper(new BLooper("node watcher")), recorder(new MonitorRecorder)
    {
        // AddHandler needs the looper locked. The recorder is added before Run, so it is in place
        // when the loop starts.
        looper->Lock();
        looper->AddHandler(recorder);
        looper->Unlock();
        looper->Run();
    }

    ~WatchingLooper()
    {
        // A test may already have called Quit itself, which leaves the pointer null.
        if (looper != nullptr)
            Quit();
        // Deleted after the looper was told to quit, since until then the loop may still hand it
        // messages.
        delete recorder;
    }

    // Must be called once at most. BLooper::Quit wants the looper locked and destroys it, so no
    // Unlock follows and the pointer is cleared.
    void Quit()
    {
        looper->Lock();
        looper->Quit();
        looper = nullptr;
    }

    BLooper* looper;
    // Owned by this object, and still readable after Quit.
    MonitorRecorder* recorder;
};

// The path must exist. A failure is recorded with the path but does not stop the test, as EXPECT
// only notes it.
node_ref node_of(const std::string& path)
{
    node_ref node;
    EXPECT_EQ(BEntry(path.c_str()).GetNodeRef(&node), B_OK) << path;
    return node;
}

// Gives -1 for a missing file, while a missing message field reads as 0, so two failures cannot
// pass for a match. lstat looks at a link itself and not at its target.
int64 inode_of(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? int64(st.st_ino) : -1;
}

} // namespace

using NodeMonitorTest = StorageTest;

TEST_F(NodeMonitorTest, CreatingChangingAndRenamingAFileInAWatchedFolder)
{
    ASSERT_EQ(mkdir(At("Language").c_str(), 0755), 0);
    WatchingLooper watcher;
    node_ref folder = node_of(At("Language"));
    ASSERT_EQ(watch_node(&folder, B_WATCH_ALL, watcher.recorder), B_OK);

    WriteFile(At("Language/English.llt"), "[ Data ]\n");
    BMessage message;
    ASSERT_TRUE(watcher.recorder->Take(B_ENTRY_CREATED, &message));
    EXPECT_EQ(int64_of(message, "directory"), int64(folder.node));
    EXPECT_EQ(int64_of(message, "node"), inode_of(At("Language/English.llt")));
    EXPECT_EQ(string_of(message, "name"), "English.llt");
    EXPECT_EQ(int32_of(message, "device"), int32(folder.device));

    // The file gets a watch of its own, placed before its content and attributes are changed.
    node_ref file = node_of(At("Language/English.llt"));
    ASSERT_EQ(watch_node(&file, B_WATCH_ALL, watcher.recorder), B_OK);
    // The rewrite grows the file from 9 to 26 bytes, so the size bit has to be among the changed
    // fields.
    WriteFile(At("Language/English.llt"), "[ Data ]\nMenu_File = File\n");
    ASSERT_TRUE(watcher.recorder->Take(B_STAT_CHANGED, &message));
    EXPECT_EQ(int64_of(message, "node"), int64(file.node));
    EXPECT_NE(int32_of(message, "fields") & B_STAT_SIZE, 0);

    BNode node(At("Language/English.llt").c_str());
    ASSERT_EQ(node.WriteAttr("note", B_STRING_TYPE, 0, "x", 1), 1);
    ASSERT_TRUE(watcher.recorder->Take(B_ATTR_CHANGED, &message));
    EXPECT_EQ(int64_of(message, "node"), int64(file.node));

    ASSERT_EQ(rename(At("Language/English.llt").c_str(), At("Language/Japanese.llt").c_str()), 0);
    ASSERT_TRUE(watcher.recorder->Take(B_ENTRY_MOVED, &message));
    // A rename keeps the inode, so the node read under the old name still identifies the file.
    EXPECT_EQ(int64_of(message, "node"), int64(file.node));
    EXPECT_EQ(string_of(message, "from name"), "English.llt");

    ASSERT_EQ(unlink(At("Language/Japanese.llt").c_str()), 0);
    ASSERT_TRUE(watcher.recorder->Take(B_ENTRY_REMOVED, &message));
}

TEST_F(NodeMonitorTest, AMoveBetweenWatchedFoldersIsOneMessage)
{
    ASSERT_EQ(mkdir(At("a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(At("b").c_str(), 0755), 0);
    WriteFile(At("a/song.lrc"), "");
    WatchingLooper watcher;
    node_ref a = node_of(At("a")), b = node_of(At("b"));
    ASSERT_EQ(watch_node(&a, B_WATCH_DIRECTORY, watcher.recorder), B_OK);
    ASSERT_EQ(watch_node(&b, B_WATCH_DIRECTORY, watcher.recorder), B_OK);

    ASSERT_EQ(rename(At("a/song.lrc").c_str(), At("b/moved.lrc").c_str()), 0);
    // Written after the move to show that no creation follows it: if the move were also reported
    // as a new entry in b afterwards, the Take for B_ENTRY_CREATED below would return moved.lrc
    // and not sentinel.
    WriteFile(At("b/sentinel"), "");
    BMessage message;
    ASSERT_TRUE(watcher.recorder->Take(B_ENTRY_MOVED, &message));
    EXPECT_EQ(int64_of(message, "from directory"), int64(a.node));
    EXPECT_EQ(int64_of(message, "to directory"), int64(b.node));
    EXPECT_EQ(string_of(message, "name"), "moved.lrc");
    EXPECT_EQ(string_of(message, "from name"), "song.lrc");
    EXPECT_EQ(int64_of(message, "node"), inode_of(At("b/moved.lrc")));
    ASSERT_TRUE(watcher.recorder->Take(B_ENTRY_CREATED, &message));
    EXPECT_EQ(string_of(message, "name"), "sentinel");
}

TEST_F(NodeMonitorTest, StoppingEndsOnlyThatTargetsWatches)
{
    ASSERT_EQ(mkdir(At("dir").c_str(), 0755), 0);
    WatchingLooper stopped, kept;
    node_ref dir = node_of(At("dir"));
    ASSERT_EQ(watch_node(&dir, B_WATCH_DIRECTORY, stopped.recorder), B_OK);
    ASSERT_EQ(watch_node(&dir, B_WATCH_DIRECTORY, kept.recorder), B_OK);
    ASSERT_EQ(stop_watching(stopped.recorder), B_OK);

    WriteFile(At("dir/one"), "");
    BMessage message;
    ASSERT_TRUE(kept.recorder->Take(B_ENTRY_CREATED, &message));
    // Looked at only after kept has its message, because Opcodes does not wait and would be empty
    // right after the write in any case.
    EXPECT_TRUE(stopped.recorder->Opcodes().empty());

    ASSERT_EQ(watch_node(&dir, B_STOP_WATCHING, kept.recorder), B_OK);
    // The service is shared by the whole process, so 0 also requires that no other test left a
    // watch behind.
    EXPECT_EQ(kit::NodeMonitorService::Default().CountWatches(), 0);
}

TEST_F(NodeMonitorTest, WatchesEndWithTheirLooper)
{
    ASSERT_EQ(mkdir(At("dir").c_str(), 0755), 0);
    WatchingLooper watcher;
    node_ref dir = node_of(At("dir"));
    ASSERT_EQ(watch_node(&dir, B_WATCH_ALL, watcher.recorder), B_OK);
    // Counted before quitting as well, so that the 0 below is known to come from the looper's end.
    EXPECT_EQ(kit::NodeMonitorService::Default().CountWatches(), 1);
    watcher.Quit();
    EXPECT_EQ(kit::NodeMonitorService::Default().CountWatches(), 0);
    // Changes the folder once more with its watcher gone; nothing is expected but that the process
    // survives it.
    WriteFile(At("dir/after"), "");
}

TEST_F(NodeMonitorTest, BadRequestsAreRefused)
{
    WatchingLooper watcher;
    node_ref unknown;
    unknown.device = 1;
    unknown.node = 987654321;
    EXPECT_EQ(watch_node(&unknown, B_WATCH_ALL, watcher.recorder), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(watch_node(nullptr, B_WATCH_ALL, watcher.recorder), B_BAD_VALUE);
    node_ref root = node_of(fRoot);
    EXPECT_EQ(watch_node(&root, B_WATCH_ALL, BMessenger()), B_BAD_VALUE);
    BHandler loose("not in a looper");
    // Only failure is required here; the exact error is left open.
    EXPECT_NE(watch_node(&root, B_WATCH_ALL, &loose), B_OK);
    // Every earlier request for root was refused, so there is no watch to stop.
    EXPECT_EQ(watch_node(&root, B_STOP_WATCHING, watcher.recorder), B_BAD_VALUE);

    ASSERT_EQ(mkdir(At("gone").c_str(), 0755), 0);
    // The reference is taken while the folder exists, so it names a real node that is gone by the
    // time it is watched.
    node_ref gone = node_of(At("gone"));
    ASSERT_EQ(rmdir(At("gone").c_str()), 0);
    EXPECT_EQ(watch_node(&gone, B_WATCH_ALL, watcher.recorder), B_ENTRY_NOT_FOUND);
}
