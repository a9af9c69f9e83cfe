/*
 * Checks that a follow-up message can travel inside a request and later be posted to a live
 * handler of this process. Each test gets a looper on its own thread with one recording handler
 * attached; the test thread drives the tovali calls, and arrivals come back through a
 * mutex-guarded list and a semaphore. Where nothing should be sent, the test posts a marker
 * afterwards and expects it to be the only arrival, because waiting alone could not prove absence.
 */
#include "framework/NextMsg.h"

#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <gtest/gtest.h>
#include <mutex>
#include <support/OS.h>
#include <unistd.h>
#include <vector>
#include "support/private/KitKeyMaker.h"

namespace {

constexpr uint32 kNext = 'next';
constexpr uint32 kMarker = 'mark';
// Microseconds, so five seconds: a lost message makes a wait fail instead of hanging the test.
constexpr bigtime_t kDeadline = 5000000;

// A handler that records the codes it receives and their "step" fields, and
// counts a semaphore up for each.
class TRecorder : public BHandler {
public:
    TRecorder() : BHandler("recorder"), fArrived(create_sem(0, "recorder arrivals")) {}
    ~TRecorder() override { delete_sem(fArrived); }

    void MessageReceived(BMessage* message) override
    {
        int32 step = -1;
        message->FindInt32("step", &step);
        {
            std::lock_guard<std::mutex> lock(fLock);
            // The entry is stored before the semaphore is released, so a woken waiter finds at
            // least one entry. Drain depends on this when it calls back().
            fReceived.push_back({message->what, step});
        }
        release_sem(fArrived);
    }

    bool WaitForArrival() { return acquire_sem_etc(fArrived, 1, B_RELATIVE_TIMEOUT, kDeadline) == B_OK; }

    std::vector<std::pair<uint32, int32>> Received()
    {
        std::lock_guard<std::mutex> lock(fLock);
        // Returns a copy, so the test can compare it without the lock while the looper's thread
        // may still append.
        return fReceived;
    }

private:
    sem_id fArrived;
    std::mutex fLock;
    std::vector<std::pair<uint32, int32>> fReceived;
};

class NextMsg : public testing::Test {
protected:
    void SetUp() override
    {
        fLooper = new BLooper("next msg looper");
        fLooper->AddHandler(&fRecorder);
        fLooper->Run();
    }
    void TearDown() override
    {
        // RemoveHandler and Quit both need the looper locked. The recorder is a member of the
        // fixture, so it is detached while still alive; Quit ends the looper's thread and deletes
        // the looper, so there is no delete here.
        fLooper->Lock();
        fLooper->RemoveHandler(&fRecorder);
        fLooper->Quit();
    }

    // Posts a marker behind whatever was sent, so that waiting for it shows
    // everything sent before it has arrived.
    void Drain()
    {
        fLooper->PostMessage(kMarker, &fRecorder);
        // Each round uses up one arrival. With nothing sent earlier, the first arrival is the
        // marker and the list holds one entry.
        while (fRecorder.WaitForArrival()) {
            if (fRecorder.Received().back().first == kMarker)
                return;
        }
        // FAIL returns from Drain alone, so the calling test still goes on to its own checks.
        FAIL() << "the marker never arrived";
    }

    BLooper* fLooper = nullptr;
    TRecorder fRecorder;
};

BMessage next_step(int32 step)
{
    BMessage next(kNext);
    next.AddInt32("step", step);
    return next;
}

TEST_F(NextMsg, PostsTheContinuationToItsHandler)
{
    BMessage request('_sav');
    EXPECT_TRUE(tovali::add_next_msg(&request, next_step(3), &fRecorder));
    EXPECT_TRUE(request.HasMessage("NextMsg"));
    EXPECT_TRUE(request.HasPointer("NextMsgTgt"));

    EXPECT_TRUE(tovali::invoke_next_msg(&request));
    ASSERT_TRUE(fRecorder.WaitForArrival());
    EXPECT_EQ(fRecorder.Received(), (std::vector<std::pair<uint32, int32>>{{kNext, 3}}));
}

TEST_F(NextMsg, SendsNothingWithoutBothFields)
{
    BMessage onlyMessage('_sav');
    BMessage step = next_step(1);
    onlyMessage.AddMessage("NextMsg", &step);
    BMessage onlyTarget('_sav');
    onlyTarget.AddPointer("NextMsgTgt", &fRecorder);
    EXPECT_FALSE(tovali::invoke_next_msg(&onlyMessage));
    EXPECT_FALSE(tovali::invoke_next_msg(&onlyTarget));
    EXPECT_FALSE(tovali::invoke_next_msg(nullptr));
    Drain();
    // The one entry is the marker, so none of the three refused calls posted anything.
    EXPECT_EQ(fRecorder.Received().size(), 1u);
}

TEST_F(NextMsg, RefusesAContinuationFromAnotherProcess)
{
    BMessage request('_sav');
    tovali::add_next_msg(&request, next_step(2), &fRecorder);
    // Only the sender's process id is changed, to a value that cannot be this process. Both fields
    // stay valid, so the refusal has to come from the id.
    request.Routing(kit::kit_key()).sourceTeam = getpid() + 1;
    EXPECT_FALSE(tovali::invoke_next_msg(&request));
    Drain();
    EXPECT_EQ(fRecorder.Received().size(), 1u);
}

TEST_F(NextMsg, RefusesATargetThatIsNoLiveHandler)
{
    BHandler* gone = new BHandler("gone");
    BMessage stale('_sav');
    tovali::add_next_msg(&stale, next_step(4), gone);
    // The request still holds the old address, which the call must refuse although it once was a
    // handler.
    delete gone;
    EXPECT_FALSE(tovali::invoke_next_msg(&stale));

    // A readable address that was never a handler, to go with the deleted one above.
    int notAHandler = 0;
    BMessage forged('_sav');
    BMessage step = next_step(6);
    forged.AddMessage("NextMsg", &step);
    forged.AddPointer("NextMsgTgt", &notAHandler);
    EXPECT_FALSE(tovali::invoke_next_msg(&forged));
    Drain();
    EXPECT_EQ(fRecorder.Received().size(), 1u);
}

TEST_F(NextMsg, CopiesTheContinuationOntoAnotherRequest)
{
    BMessage request('_sav');
    tovali::add_next_msg(&request, next_step(5), &fRecorder);
    BMessage panelRequest('SAVE');
    EXPECT_TRUE(tovali::copy_next_msg(&panelRequest, request));
    EXPECT_TRUE(tovali::invoke_next_msg(&panelRequest));
    ASSERT_TRUE(fRecorder.WaitForArrival());
    EXPECT_EQ(fRecorder.Received(), (std::vector<std::pair<uint32, int32>>{{kNext, 5}}));

    BMessage empty('SAVE');
    BMessage half('_sav');
    // Only the target is present, so the copy must fail without leaving that half in the
    // destination.
    half.AddPointer("NextMsgTgt", &fRecorder);
    EXPECT_FALSE(tovali::copy_next_msg(&empty, half));
    EXPECT_FALSE(empty.HasPointer("NextMsgTgt"));
}

} // namespace
