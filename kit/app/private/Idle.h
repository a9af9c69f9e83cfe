#pragma once

#include <support/SupportDefs.h>

namespace kit {

// Waits until every looper of this process has an empty queue and is not
// dispatching: B_OK then, B_TIMED_OUT when that does not happen within timeout.
// Messages that loopers post to each other while dispatching keep the process
// busy, so a chain of posts is waited out as a whole.
status_t wait_for_idle(bigtime_t timeout);

// Counting of messages that are queued or being dispatched, process-wide; the
// queues and loopers report to it.
void idle_add(int32 messages);
void idle_done(int32 messages);

} // namespace kit
