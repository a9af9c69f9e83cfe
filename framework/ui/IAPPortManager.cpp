#include "framework/ui/IAPPortManager.h"

#include <app/Message.h>
#include <support/OS.h>
#include <vector>

#include "framework/InterAppPrefs.h"

namespace tovali {

namespace {

constexpr int32 kCapacity = 100;
constexpr int32 kPriority = 10;
constexpr bigtime_t kWaitSlice = 100000;

} // namespace

TIAPPortManager::TIAPPortManager(BMessenger target)
    : TThread("IAPPortManager", kPriority), fTarget(target)
{
}

TIAPPortManager::~TIAPPortManager()
{
    Terminate();
    PreventBlocking();
    Wait();
}

status_t TIAPPortManager::PreventBlocking() const
{
    if (fPort >= 0)
        write_port(fPort, 0, nullptr, 0);
    return B_OK;
}

int32 TIAPPortManager::Execute()
{
    port_id port = create_port(kCapacity, kIAPPortName);
    if (port < 0) {
        fPort = kCreateFailed;
        return -1;
    }
    fPort = port;
    while (!TerminateRequested()) {
        // The wait is bounded so that a stop asked for before the port existed
        // is still seen.
        ssize_t size = port_buffer_size_etc(port, B_RELATIVE_TIMEOUT, kWaitSlice);
        if (size == B_TIMED_OUT)
            continue;
        if (size < 0)
            break;
        std::vector<char> bytes(static_cast<size_t>(size));
        int32 code = 0;
        ssize_t got = read_port(port, &code, bytes.data(), bytes.size());
        if (got > 0)
            Forward(bytes.data(), got);
    }
    delete_port(port);
    return 0;
}

// A request that does not rebuild (the empty wake-up among them) is dropped.
void TIAPPortManager::Forward(const char* bytes, ssize_t size)
{
    BMessage request;
    if (request.Unflatten(bytes, size) != B_OK)
        return;
    fTarget.SendMessage(&request);
}

} // namespace tovali
