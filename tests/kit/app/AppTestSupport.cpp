/*
 * Records messages on a looper's thread for a test to read from another. One mutex guards both
 * lists, and each arrival wakes WaitFor.
 */
#include "AppTestSupport.h"

#include <chrono>

namespace apptest {

void Recorder::MessageReceived(BMessage* message)
{
    // Called before the message is recorded and outside the mutex, so once WaitFor(n) returns true
    // the callback for the nth message has finished.
    if (onMessage)
        onMessage(message);
    std::lock_guard lock(fMutex);
    fCommands.push_back(message->what);
    fThreads.push_back(find_thread(nullptr));
    fArrived.notify_all();
}

std::vector<uint32> Recorder::Commands() const
{
    std::lock_guard lock(fMutex);
    return fCommands;
}

std::vector<thread_id> Recorder::Threads() const
{
    std::lock_guard lock(fMutex);
    return fThreads;
}

size_t Recorder::Count() const
{
    std::lock_guard lock(fMutex);
    return fCommands.size();
}

bool Recorder::WaitFor(size_t count) const
{
    std::unique_lock lock(fMutex);
    return fArrived.wait_for(lock, std::chrono::microseconds(kPatience),
        [&] { return fCommands.size() >= count; });
}

RecordingLooper::RecordingLooper(const char* name, int32 capacity)
    : looper(new BLooper(name, B_NORMAL_PRIORITY, capacity)), recorder(new Recorder)
{
    looper->AddHandler(recorder);
    looper->SetPreferredHandler(recorder);
    looper->Run();
}

RecordingLooper::~RecordingLooper()
{
    if (looper->Lock()) {
        // Detached before Quit deletes the looper, because this object owns the recorder and
        // deletes it below.
        looper->RemoveHandler(recorder);
        looper->Quit();
    }
    delete recorder;
}

} // namespace apptest
