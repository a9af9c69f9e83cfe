/*
 * Tests loopers: the order and thread of dispatch, locking, the ways to quit, handlers, and the
 * wait for idle. Most tests post to a RecordingLooper and then wait on its recorder, because
 * messages are handled on the looper's thread while the test runs on its own. Loopers made
 * directly with new are ended by locking them and calling Quit, or by B_QUIT_REQUESTED, and both
 * delete the object, so later checks go through a messenger or a thread id.
 */
#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/private/Idle.h"
#include "support/private/KitKeyMaker.h"

using apptest::eventually;
using apptest::Recorder;
using apptest::RecordingLooper;

TEST(Looper, DispatchesOnItsOwnThreadOneAtATimeInOrderPerSender)
{
    // A capacity of 8 is far below the 400 messages posted, yet every post must succeed.
    RecordingLooper target("ordering looper", 8);
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    target.recorder->onMessage = [&](BMessage*) {
        // The count is 0 when no other message is being handled. Any other value means that two
        // handlers ran at once.
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        EXPECT_TRUE(target.looper->IsLocked());
        inside.fetch_sub(1);
    };

    constexpr int kSenders = 4, kEach = 100;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; s++) {
        senders.emplace_back([&, s] {
            // The sender's number goes in the upper 16 bits and the index in the lower: sender 2,
            // index 5 gives 2 * 65536 + 5 = 131077.
            for (int i = 0; i < kEach; i++)
                ASSERT_EQ(target.looper->PostMessage(uint32(s << 16 | i)), B_OK);
        });
    }
    for (std::thread& sender : senders)
        sender.join();

    ASSERT_TRUE(target.recorder->WaitFor(kSenders * kEach));
    EXPECT_FALSE(overlapped);
    std::vector<thread_id> seen = target.recorder->Threads();
    EXPECT_EQ(std::set<thread_id>(seen.begin(), seen.end()), std::set<thread_id>{target.looper->Thread()});
    // Starts at -1 so that the first index expected from each sender is 0. Messages of different
    // senders may mix, but each sender's own must come without gaps or swaps.
    std::vector<int> last(kSenders, -1);
    for (uint32 command : target.recorder->Commands()) {
        int sender = int(command >> 16), index = int(command & 0xffff);
        EXPECT_EQ(index, last[sender] + 1) << "sender " << sender;
        last[sender] = index;
    }
}

TEST(Looper, ThreadCarriesTheLooperNameAndTheApplicationListsIt)
{
    BApplication app("application/x-vnd.kit-test-looper-names");
    ASSERT_EQ(app.InitCheck(), B_OK);
    // At 30 characters this is longer than the 15 that Linux keeps for a thread's name, and
    // find_thread must still match it.
    const char* longName = "VorlaneD Communication Manager";
    BLooper* looper = new BLooper(longName, B_NORMAL_PRIORITY, 100);
    thread_id thread = looper->Run();

    EXPECT_EQ(find_thread(longName), thread);
    int32 index = 0;
    BLooper* found = nullptr;
    // LooperAt returns null past the last looper, which ends the loop.
    while (BLooper* candidate = app.LooperAt(index++)) {
        if (candidate->Thread() == thread)
            found = candidate;
    }
    EXPECT_EQ(found, looper);
    EXPECT_EQ(app.LooperAt(0), &app);
    EXPECT_EQ(BLooper::LooperForThread(thread), looper);

    ASSERT_TRUE(looper->Lock());
    looper->Quit();
    // Quit returns only after the looper's thread has ended, so its name is gone at once.
    EXPECT_EQ(find_thread(longName), B_NAME_NOT_FOUND);
}

TEST(Looper, PostMessageCopiesAndChecksTheHandler)
{
    RecordingLooper target;
    BHandler stranger("stranger");
    BMessage message('post');
    // The stranger was not added to this looper, so the post is refused and nothing is queued.
    EXPECT_EQ(target.looper->PostMessage(&message, &stranger), B_BAD_HANDLER);
    EXPECT_EQ(target.looper->PostMessage(&message, target.recorder), B_OK);
    // Changed after the post. The recorder must still see 'post', as the looper works on its own
    // copy.
    message.what = 'chng';
    ASSERT_TRUE(target.recorder->WaitFor(1));
    EXPECT_EQ(target.recorder->Commands()[0], uint32('post'));
}

TEST(Looper, QuitFromAnotherThreadEndsTheThreadAndDeletesTheLooper)
{
    struct Watched : BLooper {
        explicit Watched(std::atomic<bool>* deleted) : BLooper("watched"), fDeleted(deleted) {}
        ~Watched() override { *fDeleted = true; }
        std::atomic<bool>* fDeleted;
    };
    std::atomic<bool> deleted{false};
    BLooper* looper = new Watched(&deleted);
    thread_id thread = looper->Run();
    BMessenger messenger(looper);
    ASSERT_TRUE(messenger.IsValid());

    // Quit must be called with the lock held. Holding it here also makes the second thread wait.
    ASSERT_TRUE(looper->Lock());
    // A thread that waits for the lock while the looper goes is turned away.
    std::atomic<int> waiterResult{1};
    std::thread waiter([&] { waiterResult = looper->LockWithTimeout(apptest::kPatience); });
    // One request is the lock held here and the other the waiting thread's. Quitting before both
    // are counted could miss the case under test.
    ASSERT_TRUE(eventually([&] { return looper->CountLockRequests() == 2; }));
    looper->Quit();
    waiter.join();

    EXPECT_TRUE(deleted);
    // The waiter fails because the looper is gone, not because its time ran out.
    EXPECT_EQ(waiterResult, B_BAD_VALUE);
    thread_info info;
    EXPECT_NE(get_thread_info(thread, &info), B_OK);
    EXPECT_FALSE(messenger.IsValid());
    EXPECT_FALSE(messenger.LockTarget());
    EXPECT_EQ(messenger.SendMessage('late'), B_BAD_PORT_ID);
}

TEST(Looper, QuitOnItsOwnThreadAndQuitRequested)
{
    struct Reluctant : BLooper {
        Reluctant() : BLooper("reluctant") {}
        bool QuitRequested() override { return agree.load(); }
        // Atomic because the test changes it while the looper's thread reads it.
        std::atomic<bool> agree{false};
    };
    Reluctant* looper = new Reluctant;
    thread_id thread = looper->Run();
    BMessenger messenger(looper);

    BMessage reply;
    // The sender learns of a refusal from the "result" field in the reply, and the looper goes on
    // running.
    ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
    bool result = true;
    EXPECT_EQ(reply.FindBool("result", &result), B_OK);
    EXPECT_FALSE(result);
    EXPECT_TRUE(messenger.IsValid());

    looper->agree = true;
    // The looper now quits on its own thread and deletes itself, so its pointer must not be used
    // again. The thread id is enough to wait for the end.
    ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
    status_t exitValue;
    EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_FALSE(messenger.IsValid());
}

// The looper's address is an id of its own among the ports' ids, but no port: a
// port there would fill up unread.
TEST(Looper, AddressIsAnIdNoPortHas)
{
    RecordingLooper target;
    port_id address = target.looper->Port(kit::kit_key());
    port_info info;
    EXPECT_GT(address, 0);
    EXPECT_EQ(get_port_info(address, &info), B_BAD_PORT_ID);
    // A new port must not be given the looper's id, even though no port is open under it.
    port_id port = create_port(1, nullptr);
    EXPECT_NE(port, address);
    delete_port(port);
    ASSERT_EQ(BMessenger(target.recorder).SendMessage('addr'), B_OK);
    ASSERT_TRUE(target.recorder->WaitFor(1));
}

TEST(Looper, NeverRunLooperIsDeletedByQuit)
{
    // Without Run there is no thread to end, but the looper can already be addressed, and Quit
    // must still delete it.
    BLooper* looper = new BLooper("idle");
    BMessenger messenger(looper);
    EXPECT_TRUE(messenger.IsValid());
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
    EXPECT_FALSE(messenger.IsValid());
}

TEST(Looper, RecursiveLockWithTimeoutAcrossThreads)
{
    RecordingLooper target;
    BLooper* looper = target.looper;
    ASSERT_TRUE(looper->Lock());
    ASSERT_TRUE(looper->Lock());
    // The same thread may lock again, and each Lock needs its own Unlock before another thread can
    // get in.
    EXPECT_EQ(looper->CountLocks(), 2);
    EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));

    status_t other = B_OK;
    // Waits 20000 microseconds for a lock that this thread keeps, so it must time out. The join
    // comes before the result is read.
    std::thread([&] { other = looper->LockWithTimeout(20000); }).join();
    EXPECT_EQ(other, B_TIMED_OUT);

    looper->Unlock();
    looper->Unlock();
    EXPECT_FALSE(looper->IsLocked());
    std::thread([&] {
        other = looper->LockWithTimeout(1000000);
        looper->Unlock();
    }).join();
    EXPECT_EQ(other, B_OK);
}

TEST(Looper, MessageToDeletedHandlerIsDropped)
{
    RecordingLooper target;
    Recorder* doomed = new Recorder("doomed");
    ASSERT_TRUE(target.looper->Lock());
    target.looper->AddHandler(doomed);
    target.looper->Unlock();
    BMessenger toDoomed(doomed);

    ASSERT_TRUE(target.looper->Lock());
    // Deleted under the lock so that the looper cannot be handing it a message at that moment.
    delete doomed;
    target.looper->Unlock();

    // The looper is still alive, so the send succeeds. The message is dropped later, when its
    // handler is no longer found.
    EXPECT_EQ(toDoomed.SendMessage('gone'), B_OK);
    EXPECT_EQ(target.looper->PostMessage('live'), B_OK);
    ASSERT_TRUE(target.recorder->WaitFor(1));
    // Waits until all loopers have nothing left to do, so a 'gone' delivered by mistake would be
    // in the list by now.
    EXPECT_EQ(kit::wait_for_idle(apptest::kPatience), B_OK);
    EXPECT_EQ(target.recorder->Commands(), std::vector<uint32>{'live'});
}

TEST(Looper, HandlersChainToTheLooperAndUnderstoodMessagesOnly)
{
    RecordingLooper target;
    BHandler* plain = new BHandler("plain");
    ASSERT_TRUE(target.looper->Lock());
    target.looper->AddHandler(plain);
    EXPECT_EQ(plain->NextHandler(), target.looper);
    // The looper counts as its own first handler, followed by the recorder and then this one at
    // index 2.
    EXPECT_EQ(target.looper->CountHandlers(), 3);
    EXPECT_EQ(target.looper->HandlerAt(0), target.looper);
    EXPECT_EQ(target.looper->IndexOf(plain), 2);
    target.looper->Unlock();

    BMessage reply;
    // The plain handler does not know the command and passes it along the chain. At the end of it
    // the sender is told so.
    EXPECT_EQ(BMessenger(plain).SendMessage('what', &reply), B_OK);
    EXPECT_EQ(reply.what, uint32(B_MESSAGE_NOT_UNDERSTOOD));

    ASSERT_TRUE(target.looper->Lock());
    EXPECT_TRUE(target.looper->RemoveHandler(plain));
    EXPECT_EQ(plain->Looper(), nullptr);
    target.looper->Unlock();
    // A handler that was removed belongs to the caller again.
    delete plain;
}

TEST(Looper, QuitObserversSeeTheLooperBeforeItGoes)
{
    BLooper* looper = new BLooper("observed");
    looper->Run();
    std::atomic<BLooper*> seen{nullptr};
    std::atomic<int32> handlers{0};
    int32 id = kit::add_looper_quit_observer([&](BLooper* going) {
        seen = going;
        // The looper must still be whole when the observer is called. It has no added handlers, so
        // the count of 1 is the looper itself.
        handlers = going->CountHandlers();
    });
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
    // The observer refers to local variables, so it must be removed before they go out of scope.
    kit::remove_looper_quit_observer(id);
    EXPECT_EQ(seen.load(), looper);
    EXPECT_EQ(handlers.load(), 1);
}

TEST(Looper, IdleWaitCoversChainsOfPosts)
{
    RecordingLooper first("first"), second("second");
    first.recorder->onMessage = [&](BMessage*) {
        // For these 2 milliseconds the second looper has nothing to do although a message for it
        // is still to come. The wait must not end in such a gap.
        snooze(2000);
        second.looper->PostMessage('next');
    };
    for (int i = 0; i < 5; i++)
        first.looper->PostMessage('chai');
    ASSERT_EQ(kit::wait_for_idle(apptest::kPatience), B_OK);
    // Each of the five messages to the first looper causes one post to the second, and all must be
    // handled when the wait returns.
    EXPECT_EQ(second.recorder->Count(), 5u);
    EXPECT_TRUE(first.looper->IsIdle(kit::kit_key()));
}
