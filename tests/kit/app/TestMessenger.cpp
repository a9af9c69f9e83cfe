/*
 * Checks sending through messengers: waiting for a reply, replying to a handler, timeouts, full
 * queues, invalid targets and a looper that quits with a sender waiting. The receiving side is a
 * hook on a recorder, which runs on the looper's thread, while the test thread or a helper thread
 * sends. Flags and polling put the two sides in a known state before each step, and results
 * written by another thread are read only after a join, a reply or a recorded delivery.
 */
#include <app/AppDefs.h>
#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/MessageQueue.h>
#include <app/Messenger.h>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/private/Idle.h"
#include "support/private/KitKeyMaker.h"

using apptest::eventually;
using apptest::Recorder;
using apptest::RecordingLooper;

TEST(Messenger, SynchronousSendGetsTheReply)
{
    RecordingLooper target;
    target.recorder->onMessage = [](BMessage* message) {
        EXPECT_TRUE(message->IsSourceWaiting());
        EXPECT_FALSE(message->IsSourceRemote());
        EXPECT_TRUE(message->WasDelivered());
        int32 value = 0;
        message->FindInt32("value", &value);
        BMessage reply('rply');
        reply.AddInt32("doubled", value * 2);
        EXPECT_EQ(message->SendReply(&reply), B_OK);
        // A message can be answered once. The first reply released the sender, so the second is
        // refused and the source no longer counts as waiting.
        EXPECT_EQ(message->SendReply('twic'), B_DUPLICATE_REPLY);
        EXPECT_FALSE(message->IsSourceWaiting());
    };
    BMessenger messenger(target.recorder);
    // The three rounds expect 2, 42 and -8, each from a fresh request, so an answer left over from
    // an earlier round would be noticed.
    for (int32 value : {1, 21, -4}) {
        BMessage request('rqst');
        request.AddInt32("value", value);
        BMessage reply;
        ASSERT_EQ(messenger.SendMessage(&request, &reply), B_OK);
        EXPECT_EQ(reply.what, uint32('rply'));
        EXPECT_TRUE(reply.IsReply());
        int32 doubled = 0;
        EXPECT_EQ(reply.FindInt32("doubled", &doubled), B_OK);
        EXPECT_EQ(doubled, value * 2);
    }
}

TEST(Messenger, UnansweredSynchronousSendTimesOutOrGetsNoReply)
{
    RecordingLooper target;
    std::unique_ptr<BMessage> kept;
    target.recorder->onMessage = [&](BMessage* message) {
        // Detaching takes the message away from the looper, which would otherwise delete it after
        // the hook and so send B_NO_REPLY. Held here, it leaves the sender without any answer.
        if (message->what == 'keep')
            kept.reset(target.looper->DetachCurrentMessage());
        else if (message->what == 'echo')
            message->SendReply('echo');
    };
    BMessenger messenger(target.recorder);

    BMessage reply;
    BMessage keep('keep');
    // Delivery may take as long as it needs; only the wait for the reply is limited, to 30 ms.
    EXPECT_EQ(messenger.SendMessage(&keep, &reply, B_INFINITE_TIMEOUT, 30000), B_TIMED_OUT);
    // The kept message is deleted only now; its late "no reply" must not be
    // taken for the answer to the next send.
    ASSERT_TRUE(eventually([&] { return target.looper->IsIdle(kit::kit_key()); }));
    ASSERT_TRUE(target.looper->Lock());
    kept.reset();
    target.looper->Unlock();
    BMessage echo('echo');
    ASSERT_EQ(messenger.SendMessage(&echo, &reply), B_OK);
    EXPECT_EQ(reply.what, uint32('echo'));

    // The hook ignores this code, so the looper deletes the message unanswered. The send still
    // reports B_OK, and only the code of the reply tells that nobody answered.
    BMessage dropped('drop');
    ASSERT_EQ(messenger.SendMessage(&dropped, &reply), B_OK);
    EXPECT_EQ(reply.what, uint32(B_NO_REPLY));
}

TEST(Messenger, PendingSynchronousSendsGetNoReplyWhenTheLooperQuits)
{
    RecordingLooper target;
    std::atomic<bool> release{false}, gated{false};
    target.recorder->onMessage = [&](BMessage* message) {
        if (message->what == 'gate') {
            gated = true;
            // Keeps the looper's thread busy inside the hook, so messages sent meanwhile stay in
            // the queue.
            eventually([&] { return release.load(); });
        }
    };
    BMessenger messenger(target.recorder);
    messenger.SendMessage('gate');
    // The gate message must have left the queue first; otherwise the check for a non-empty queue
    // below could be met by it instead of by the synchronous message.
    ASSERT_TRUE(eventually([&] { return gated.load(); }));
    BMessage reply;
    status_t status = B_ERROR;
    // A thread of its own is needed because the call blocks until an answer comes or the looper is
    // gone.
    std::thread waiter([&] { status = messenger.SendMessage('wait', &reply); });
    ASSERT_TRUE(eventually([&] { return !target.looper->MessageQueue()->IsEmpty(); }));

    // Quit the looper while the synchronous message is still queued.
    std::thread quitter([&] {
        if (target.looper->Lock()) {
            // The recorder is taken out first so that it survives the looper and can join the
            // replacement below.
            target.looper->RemoveHandler(target.recorder);
            target.looper->Quit();
        }
    });
    // The looper stays locked while it dispatches, so the quitting thread can go on only after the
    // gate hook returns. Joining before this would wait on the closed gate.
    release = true;
    quitter.join();
    waiter.join();
    EXPECT_EQ(status, B_OK);
    EXPECT_EQ(reply.what, uint32(B_NO_REPLY));
    // Quit destroyed the looper that the fixture pointed to, so it gets a running one again, with
    // the recorder attached.
    target.looper = new BLooper("replacement");
    target.looper->AddHandler(target.recorder);
    target.looper->Run();
}

TEST(Messenger, AsynchronousReplyReachesTheReplyHandler)
{
    RecordingLooper target, source("source");
    target.recorder->onMessage = [](BMessage* message) {
        // The sender named a reply handler and did not wait, so the reply travels as an ordinary
        // message to the other looper.
        EXPECT_FALSE(message->IsSourceWaiting());
        EXPECT_EQ(message->SendReply('ansr'), B_OK);
    };
    const BMessage* previous = nullptr;
    uint32 previousWhat = 0;
    source.recorder->onMessage = [&](BMessage* message) {
        previous = message->Previous();
        if (previous != nullptr)
            previousWhat = previous->what;
    };
    BMessage request('qstn');
    ASSERT_EQ(BMessenger(target.recorder).SendMessage(&request, source.recorder), B_OK);
    ASSERT_TRUE(source.recorder->WaitFor(1));
    EXPECT_EQ(source.recorder->Commands()[0], uint32('ansr'));
    EXPECT_EQ(previousWhat, uint32('qstn'));
}

TEST(Messenger, SynchronousSendToTheCallersOwnLooperIsRefused)
{
    RecordingLooper target;
    status_t status = B_OK;
    target.recorder->onMessage = [&](BMessage* message) {
        // Only 'self' starts the nested send, so a 'loop' message that did arrive would not start
        // another.
        if (message->what != 'self')
            return;
        BMessage reply;
        // The looper's thread would wait for an answer that only it could give, so the call has to
        // fail at once instead of blocking.
        status = BMessenger(target.recorder).SendMessage('loop', &reply);
    };
    target.looper->PostMessage('self');
    ASSERT_TRUE(target.recorder->WaitFor(1));
    EXPECT_EQ(status, B_MESSAGE_TO_SELF);
}

TEST(Messenger, InvalidMessengersFail)
{
    BMessenger empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.SendMessage('none'), B_BAD_PORT_ID);
    BMessage reply;
    EXPECT_EQ(empty.SendMessage('none', &reply), B_BAD_PORT_ID);

    // This handler belongs to no looper, so there is nowhere to deliver its messages.
    BHandler loose("loose");
    status_t result = B_OK;
    BMessenger toLoose(&loose, nullptr, &result);
    EXPECT_EQ(result, B_MISMATCHED_VALUES);
    EXPECT_FALSE(toLoose.IsValid());

    RecordingLooper target, other("other");
    // Handler and looper are both valid here, but the handler belongs to a different looper from
    // the one named.
    BMessenger mismatch(target.recorder, other.looper, &result);
    EXPECT_EQ(result, B_MISMATCHED_VALUES);
}

TEST(Messenger, TargetAndLockTargetForLocalTargets)
{
    RecordingLooper target;
    BMessenger toHandler(target.recorder);
    BMessenger toLooper(target.looper);
    BMessenger toPreferred(nullptr, target.looper);
    BLooper* looper = nullptr;
    EXPECT_EQ(toHandler.Target(&looper), target.recorder);
    EXPECT_EQ(looper, target.looper);
    EXPECT_EQ(toLooper.Target(&looper), target.looper);
    // Cleared because the call before left the same looper in it, which would hide a call that
    // writes nothing.
    looper = nullptr;
    // A null handler stands for the looper's preferred one: no fixed target is returned, but the
    // looper is.
    EXPECT_EQ(toPreferred.Target(&looper), nullptr);
    EXPECT_EQ(looper, target.looper);
    EXPECT_TRUE(toHandler.IsTargetLocal());
    // All three messengers lead to the same looper, so equality must also take the handler and the
    // preferred target into account.
    EXPECT_NE(toHandler, toLooper);
    EXPECT_NE(toLooper, toPreferred);
    EXPECT_EQ(toPreferred, BMessenger(nullptr, target.looper));

    ASSERT_TRUE(toHandler.LockTarget());
    EXPECT_TRUE(target.looper->IsLocked());
    // LockTarget leaves the looper locked for the caller, who has to unlock it.
    target.looper->Unlock();
}

TEST(Messenger, SendersWaitWhileTheQueueIsFull)
{
    RecordingLooper target("full looper", 2);
    std::atomic<bool> release{false};
    target.recorder->onMessage = [&](BMessage* message) {
        if (message->what == 'gate')
            eventually([&] { return release.load(); });
    };
    BMessenger messenger(target.recorder);
    ASSERT_EQ(messenger.SendMessage('gate'), B_OK);
    // Once the gate message is out of the queue, both of its places are free and the looper is
    // held in the hook, so the next two sends fill it exactly.
    ASSERT_TRUE(eventually([&] { return target.looper->MessageQueue()->IsEmpty(); }));
    BMessage filler('fill');
    // The cast picks the overload with a reply handler and a delivery timeout; a bare nullptr
    // could also mean a reply message.
    ASSERT_EQ(messenger.SendMessage(&filler, (BHandler*)nullptr, 0), B_OK);
    ASSERT_EQ(messenger.SendMessage(&filler, (BHandler*)nullptr, 0), B_OK);
    // With a full queue, a zero timeout fails at once, while the 20 ms one below waits and then
    // gives up with a different error.
    EXPECT_EQ(messenger.SendMessage(&filler, (BHandler*)nullptr, 0), B_WOULD_BLOCK);
    EXPECT_EQ(messenger.SendMessage(&filler, (BHandler*)nullptr, 20000), B_TIMED_OUT);

    std::atomic<bool> posted{false};
    std::thread poster([&] {
        // Posting has no timeout here, so it waits for room; the flag stays false until the gate
        // opens and the queue drains.
        EXPECT_EQ(target.looper->PostMessage('last'), B_OK);
        posted = true;
    });
    snooze(20000);
    EXPECT_FALSE(posted);
    release = true;
    poster.join();
    // The gate, two fillers and 'last' make four; the two refused fillers must not turn up.
    ASSERT_TRUE(target.recorder->WaitFor(4));
    EXPECT_EQ(target.recorder->Commands().back(), uint32('last'));
}
