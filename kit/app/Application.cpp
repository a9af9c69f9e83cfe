/*
 * Implements the process's main looper. Construction checks the signature, claims the single
 * application slot and publishes the looper's port and registry entry; the destructor undoes this.
 * Run queues B_READY_TO_RUN and turns the calling thread into the loop's thread, and
 * DispatchMessage then turns application commands into hook calls. The globals be_app and
 * be_app_messenger and the slot flag are shared by the whole process.
 */
#include "app/Application.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "app/private/AppRegistry.h"
#include "app/private/LooperRegistry.h"
#include "app/private/RemotePorts.h"
#include "support/private/KitKeyMaker.h"

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

// Claimed with exchange, so of two threads constructing at once only one sees false and goes on to
// Register.
std::atomic<bool> sApplicationExists{false};

} // namespace

BApplication::BApplication(const char* signature) : BApplication(signature, nullptr) {}

BApplication::BApplication(const char* signature, status_t* error)
    : BLooper(signature), fSignature(signature != nullptr ? signature : "")
{
    SetLoopOnCallingThread();
    // The signature needs room for its terminating null, so it may have at most B_MIME_TYPE_LENGTH
    // - 1 characters. The slot is claimed only after this check, so a bad signature does not
    // occupy it.
    if (fSignature.empty() || fSignature.size() >= size_t(B_MIME_TYPE_LENGTH)
        || fSignature.find('\n') != std::string::npos)
        fInitStatus = B_BAD_VALUE;
    else if (sApplicationExists.exchange(true))
        fInitStatus = B_NOT_ALLOWED;
    else
        fInitStatus = Register();
    if (error != nullptr)
        *error = fInitStatus;
}

BApplication::~BApplication()
{
    // An instance that was refused never became be_app and must not tear down the entry and
    // globals of the one that did.
    if (be_app != this)
        return;
    kit::app_registry::remove(Team());
    be_app_messenger = BMessenger();
    be_app = nullptr;
    sApplicationExists = false;
}

status_t BApplication::Register()
{
    // Set before the steps that can fail: the destructor cleans up and frees the slot only for the
    // object be_app points to.
    be_app = this;
    be_app_messenger = BMessenger(this);
    status_t status = kit::remote::publish_looper(Core(kit::kit_key()));
    if (status != B_OK)
        return status;
    kit::app_registry::Entry entry;
    entry.signature = fSignature;
    entry.team = Team();
    entry.thread = find_thread(nullptr);
    entry.port = Port(kit::kit_key());
    return kit::app_registry::add(entry);
}

thread_id BApplication::Run()
{
    // Naming this object as the handler gives the message its token, so it goes to the application
    // even when a preferred handler is set.
    PostMessage(B_READY_TO_RUN, this);
    RunLoopOnCallingThread();
    return Thread();
}

bool BApplication::QuitRequested()
{
    // Windows are locked through their address, which fails for one gone meanwhile.
    std::vector<BLooper*> open;
    for (const kit::LooperCoreRef& core : kit::looper_registry::windows())
        open.push_back(core->looper.load());
    // Two passes, so that no window closes until all have agreed. With three windows where the
    // second refuses, the third is not asked and all three stay open.
    for (BLooper* window : open) {
        if (window == nullptr || !window->Lock())
            continue;
        bool agrees = window->QuitRequested();
        window->Unlock();
        if (!agrees)
            return false;
    }
    for (BLooper* window : open) {
        if (window != nullptr && window->Lock())
            window->Quit();
    }
    return true;
}

void BApplication::ReadyToRun() {}

void BApplication::ArgvReceived(int32, char**) {}

void BApplication::RefsReceived(BMessage*) {}

void BApplication::AboutRequested() {}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (handler != this) {
        BLooper::DispatchMessage(message, handler);
        return;
    }
    switch (message->what) {
        case B_READY_TO_RUN:
            ReadyToRun();
            break;
        case B_ARGV_RECEIVED: {
            std::vector<std::string> words;
            const char* word = nullptr;
            for (int32 i = 0; message->FindString("argv", i, &word) == B_OK; i++)
                words.emplace_back(word);
            // Collected only once words is complete, since growing that vector would move the
            // strings these pointers refer to. The closing null is not counted: two words give
            // argc 2 and three pointers, valid only during the call.
            std::vector<char*> argv;
            for (std::string& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            ArgvReceived(int32(words.size()), argv.data());
            break;
        }
        case B_REFS_RECEIVED:
            RefsReceived(message);
            break;
        case B_ABOUT_REQUESTED:
            AboutRequested();
            break;
        default:
            BLooper::DispatchMessage(message, handler);
    }
}

int32 BApplication::CountLoopers() const
{
    return kit::looper_registry::count();
}

BLooper* BApplication::LooperAt(int32 index) const
{
    return kit::looper_registry::at(index);
}

int32 BApplication::CountWindows() const
{
    return kit::looper_registry::count_windows();
}

BWindow* BApplication::WindowAt(int32 index) const
{
    return kit::looper_registry::window_at(index);
}

status_t BApplication::GetAppInfo(app_info* info) const
{
    if (info == nullptr)
        return B_BAD_VALUE;
    if (fInitStatus != B_OK)
        return fInitStatus;
    *info = app_info();
    // While no loop thread is recorded (a negative id), the calling thread is reported instead.
    info->thread = Thread() >= 0 ? Thread() : find_thread(nullptr);
    info->team = Team();
    info->port = Port(kit::kit_key());
    kit::app_registry::program_ref(info->team, &info->ref);
    std::strncpy(info->signature, fSignature.c_str(), sizeof(info->signature) - 1);
    return B_OK;
}
