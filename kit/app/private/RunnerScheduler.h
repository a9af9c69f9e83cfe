#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <app/Messenger.h>
#include <thread>

class BMessage;

namespace kit {

template <typename T>
class NeverDestroyed;

// The one timer thread of the process and its runners, each with its next
// deadline. Sending never waits for room in a full queue: a copy that does not
// fit is dropped, so a slow target cannot stall the other runners.
class RunnerScheduler {
public:
    static RunnerScheduler& Instance();

    int32 Add(const BMessenger& target, const BMessage& message, bigtime_t interval, int32 count,
        const BMessenger& replyTo);
    // Returns once the runner's copy being sent, if any, has gone.
    void Remove(int32 id);
    status_t SetInterval(int32 id, bigtime_t interval);
    status_t SetCount(int32 id, int32 count);
    status_t GetInfo(int32 id, bigtime_t* interval, int32* count);

private:
    struct Runner {
        BMessenger target;
        std::unique_ptr<BMessage> message;
        BMessenger replyTo;
        bigtime_t interval = 0;
        int32 count = -1;
        bigtime_t next = 0;
    };

    friend class NeverDestroyed<RunnerScheduler>;
    RunnerScheduler();
    void Main();
    void SendDue(std::unique_lock<std::mutex>& lock, int32 id, Runner& runner);

    std::mutex fMutex;
    std::condition_variable fChanged;
    std::condition_variable fSent;
    std::map<int32, Runner> fRunners;
    int32 fNextId = 1;
    int32 fSending = 0;
    std::thread fThread;
};

} // namespace kit
