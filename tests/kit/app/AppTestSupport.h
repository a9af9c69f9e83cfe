#pragma once

#include <app/Looper.h>
#include <app/Message.h>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <support/OS.h>
#include <vector>
#include "common/Eventually.h"

namespace apptest {

constexpr bigtime_t kPatience = 5000000;

using test::eventually;

// A handler that records what it receives (command, thread) and can answer.
class Recorder : public BHandler {
public:
    explicit Recorder(const char* name = "recorder") : BHandler(name) {}

    void MessageReceived(BMessage* message) override;

    std::vector<uint32> Commands() const;
    std::vector<thread_id> Threads() const;
    size_t Count() const;
    // Waits until count messages have arrived.
    bool WaitFor(size_t count) const;

    std::function<void(BMessage*)> onMessage;

private:
    mutable std::mutex fMutex;
    mutable std::condition_variable fArrived;
    std::vector<uint32> fCommands;
    std::vector<thread_id> fThreads;
};

// A running looper with one recorder as its preferred handler, quit on scope exit.
class RecordingLooper {
public:
    explicit RecordingLooper(const char* name = "recording looper", int32 capacity = 200);
    ~RecordingLooper();

    BLooper* looper;
    Recorder* recorder;
};

} // namespace apptest
