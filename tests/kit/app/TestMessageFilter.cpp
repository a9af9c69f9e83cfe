/*
 * Checks how message filters see, skip and redirect messages on a running looper, and how
 * scripting specifiers are resolved to a handler. Filters write into a log owned by the test,
 * while a recorder on the looper notes which commands were delivered, so each expectation compares
 * what was filtered with what arrived. Filtering runs on the looper's thread: the tests take the
 * looper's lock to change filters or handlers, and wait for delivery before they read the log.
 */
#include <app/AppDefs.h>
#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/MessageFilter.h>
#include <app/Messenger.h>
#include <string>
#include <support/List.h>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/private/Idle.h"

using apptest::Recorder;
using apptest::RecordingLooper;

namespace {

// Turns a four-character code back into text, high byte first, so 'pass' (0x70617373) gives "pass"
// in the log.
std::string code_text(uint32 code)
{
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

// Notes what it saw in a shared log, and skips or retargets on request.
class LoggingFilter : public BMessageFilter {
public:
    // The criteria of kind go to the base class and decide which messages reach Filter at all; by
    // default none are held back. The log is only borrowed, so it must exist for as long as
    // messages can pass the filter.
    LoggingFilter(std::string name, std::vector<std::string>* log,
        const BMessageFilter& kind = BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE))
        : BMessageFilter(kind), fName(std::move(name)), fLog(log)
    {
    }

    filter_result Filter(BMessage* message, BHandler** target) override
    {
        fLog->push_back(fName + ":" + code_text(message->what));
        // Kept so that a test can check that the filter knows its looper while it is filtering.
        sawLooper = Looper();
        if (retargetTo != nullptr)
            *target = retargetTo;
        // The entry is logged before this choice, so a skipped message still shows up in the log,
        // only with no entries from later filters.
        return message->what == skip ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
    }

    uint32 skip = 0;
    BHandler* retargetTo = nullptr;
    BLooper* sawLooper = nullptr;

private:
    std::string fName;
    std::vector<std::string>* fLog;
};

// Global because the hook is a plain function with no place for a test's own state; a test must
// reset it before use.
int sHookCalls = 0;

// Skipping as well as counting makes an unwanted call visible twice: in the counter and as a
// command missing from the recorder.
filter_result count_and_skip(BMessage*, BHandler**, BMessageFilter*)
{
    sHookCalls++;
    return B_SKIP_MESSAGE;
}

} // namespace

TEST(MessageFilter, CommonFiltersRunBeforeHandlerFiltersAndMaySkip)
{
    RecordingLooper target;
    std::vector<std::string> log;
    auto* common = new LoggingFilter("common", &log);
    auto* own = new LoggingFilter("own", &log);
    common->skip = 'skip';
    own->skip = 'drop';
    ASSERT_TRUE(target.looper->Lock());
    target.looper->AddCommonFilter(common);
    target.recorder->AddFilter(own);
    target.looper->Unlock();

    // 'skip' ends at the common filter and 'drop' at the handler's own, so two of the four
    // commands get through, which is the number waited for below.
    for (uint32 command : {uint32('pass'), uint32('skip'), uint32('drop'), uint32('last')})
        target.looper->PostMessage(command);
    ASSERT_TRUE(target.recorder->WaitFor(2));
    ASSERT_EQ(kit::wait_for_idle(apptest::kPatience), B_OK);
    EXPECT_EQ(target.recorder->Commands(), (std::vector<uint32>{'pass', 'last'}));
    // There is no "own:skip" entry: once a common filter skips a message, the handler's filters
    // are not asked.
    EXPECT_EQ(log, (std::vector<std::string>{"common:pass", "own:pass", "common:skip", "common:drop",
                       "own:drop", "common:last", "own:last"}));
    EXPECT_EQ(common->sawLooper, target.looper);
    EXPECT_EQ(own->sawLooper, target.looper);

    ASSERT_TRUE(target.looper->Lock());
    EXPECT_TRUE(target.looper->RemoveCommonFilter(common));
    // The second removal fails because the filter is no longer in the list. Removal does not
    // delete it, so the test does that itself below.
    EXPECT_FALSE(target.looper->RemoveCommonFilter(common));
    target.looper->Unlock();
    delete common;
}

TEST(MessageFilter, RetargetedMessagesPassTheNewTargetsFilters)
{
    RecordingLooper target;
    Recorder* other = new Recorder("other");
    std::vector<std::string> log;
    auto* common = new LoggingFilter("common", &log);
    auto* otherFilter = new LoggingFilter("other", &log);
    // Every message the common filter sees is now sent to the second handler, which belongs to the
    // same looper.
    common->retargetTo = other;
    ASSERT_TRUE(target.looper->Lock());
    target.looper->AddHandler(other);
    target.looper->AddCommonFilter(common);
    other->AddFilter(otherFilter);
    target.looper->Unlock();

    target.looper->PostMessage('move');
    ASSERT_TRUE(other->WaitFor(1));
    EXPECT_EQ(target.recorder->Count(), 0u);
    // The filter of the new target runs after the redirection, although the message was not posted
    // to that handler.
    EXPECT_EQ(log, (std::vector<std::string>{"common:move", "other:move"}));

    ASSERT_TRUE(target.looper->Lock());
    // The common filter still points at the second handler, so it is taken out of use before that
    // handler is removed and deleted.
    target.looper->SetCommonFilterList(nullptr);
    target.looper->RemoveHandler(other);
    target.looper->Unlock();
    delete other;
}

TEST(MessageFilter, CommandSourceAndHookConstraints)
{
    RecordingLooper target;
    std::vector<std::string> log;
    sHookCalls = 0;
    ASSERT_TRUE(target.looper->Lock());
    target.looper->AddCommonFilter(new LoggingFilter("only-wmv", &log, BMessageFilter('_WMV')));
    // This filter and the next must never match, since the messages are posted locally and not
    // dropped. If either did, its hook would raise the count and the commands would not reach the
    // recorder.
    target.looper->AddCommonFilter(new BMessageFilter(B_ANY_DELIVERY, B_REMOTE_SOURCE, count_and_skip));
    target.looper->AddCommonFilter(new BMessageFilter(B_DROPPED_DELIVERY, B_ANY_SOURCE, count_and_skip));
    target.looper->AddCommonFilter(new BMessageFilter('hook', count_and_skip));
    target.looper->Unlock();

    for (uint32 command : {uint32('_WMV'), uint32('othr'), uint32('hook'), uint32('done')})
        target.looper->PostMessage(command);
    ASSERT_TRUE(target.recorder->WaitFor(3));
    ASSERT_EQ(kit::wait_for_idle(apptest::kPatience), B_OK);
    EXPECT_EQ(log, std::vector<std::string>{"only-wmv:_WMV"});
    // Only the filter for 'hook' called the function, once; that command is also the one missing
    // from the recorder's list.
    EXPECT_EQ(sHookCalls, 1);
    EXPECT_EQ(target.recorder->Commands(), (std::vector<uint32>{'_WMV', 'othr', 'done'}));

    BMessageFilter byCommand('abcd');
    EXPECT_FALSE(byCommand.FiltersAnyCommand());
    EXPECT_EQ(byCommand.Command(), uint32('abcd'));
    // A filter that was never added to a looper or handler has no looper to report.
    EXPECT_EQ(byCommand.Looper(), nullptr);
}

TEST(Scripting, SpecifiersAreResolvedDownToTheHandlerThatAnswers)
{
    // A looper whose "Child" property is a handler of its own.
    class Parent : public BLooper {
    public:
        Parent() : BLooper("scripted") {}
        BHandler* ResolveSpecifier(BMessage* message, int32 index, BMessage* specifier, int32 what,
            const char* property) override
        {
            if (std::string(property) == "Child") {
                // Popping marks this specifier as dealt with, so the child receives the message
                // with nothing left to resolve and answers it in its own message hook.
                message->PopSpecifier();
                return child;
            }
            return BLooper::ResolveSpecifier(message, index, specifier, what, property);
        }
        BHandler* child = nullptr;
    };
    Parent* parent = new Parent;
    Recorder* child = new Recorder("child");
    child->onMessage = [](BMessage* message) {
        BMessage reply(B_REPLY);
        reply.AddString("result", "from child");
        message->SendReply(&reply);
    };
    parent->AddHandler(child);
    // Set before Run starts the looper's thread, so the thread cannot resolve "Child" while the
    // pointer is still null.
    parent->child = child;
    parent->Run();

    BMessage get(B_GET_PROPERTY);
    get.AddSpecifier("Child");
    BMessage reply;
    ASSERT_EQ(BMessenger(parent).SendMessage(&get, &reply), B_OK);
    const char* result = nullptr;
    ASSERT_EQ(reply.FindString("result", &result), B_OK);
    EXPECT_STREQ(result, "from child");

    BMessage unknown(B_GET_PROPERTY);
    unknown.AddSpecifier("Nothing");
    // Sending succeeds even though the property is unknown: the refusal comes back as the code of
    // the reply, not as the status.
    ASSERT_EQ(BMessenger(parent).SendMessage(&unknown, &reply), B_OK);
    EXPECT_EQ(reply.what, uint32(B_MESSAGE_NOT_UNDERSTOOD));

    ASSERT_TRUE(parent->Lock());
    // Removed first so that the child outlives the looper. Quit needs the lock and destroys the
    // looper, so parent must not be used or unlocked afterwards.
    parent->RemoveHandler(child);
    parent->Quit();
    delete child;
}
