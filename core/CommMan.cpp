/*
 * Links two loopers of one application by thread name. The one that starts while its partner runs
 * finds it, keeps a messenger to it and sends its own pointer, from which the partner makes the
 * messenger back. Later messages go through that messenger with a time limit.
 */
#include "core/CommMan.h"

#include <app/Application.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <interface/Window.h>

#include "core/MessageCodes.h"

namespace {

// The application's looper that runs on thread, or null.
BLooper* looper_of_thread(thread_id thread)
{
    if (be_app == nullptr)
        return nullptr;
    for (int32 i = 0;; i++) {
        BLooper* looper = be_app->LooperAt(i);
        // A null looper marks the end of the list, so the search then ends with null.
        if (looper == nullptr || looper->Thread() == thread)
            return looper;
    }
}

} // namespace

TCommMan::TCommMan(const char* name, const char* partnerName)
    : BLooper(name, B_NORMAL_PRIORITY, 100), fPartnerName(partnerName)
{
}

TCommMan::~TCommMan() = default;

void TCommMan::MessageReceived(BMessage* message)
{
    if (message->what == kMsgCommManConnect)
        CommManConnected(message);
    else
        BLooper::MessageReceived(message);
}

thread_id TCommMan::Run()
{
    thread_id thread = BLooper::Run();
    // The result is dropped: a manager that starts first finds no partner and is connected later,
    // by the partner's greeting.
    Connect();
    return thread;
}

status_t TCommMan::Connect()
{
    thread_id partnerThread = find_thread(fPartnerName.c_str());
    if (partnerThread < 0)
        return -1;
    BLooper* partner = looper_of_thread(partnerThread);
    // The thread was found by name alone, so one that is no looper of this application is turned
    // down here.
    if (partner == nullptr)
        return -1;
    fPartnerName.clear();
    BMessage hello(kMsgCommManConnect);
    hello.AddPointer(kCommManField, this);
    // Set before the greeting goes out, since SendMessage refuses while fPartner is null.
    fPartner = std::make_unique<BMessenger>(partner);
    SendMessage(&hello);
    return 0;
}

status_t TCommMan::SendMessage(BMessage* message)
{
    if (fPartner == nullptr)
        return B_ERROR;
    return fPartner->SendMessage(message, static_cast<BHandler*>(nullptr), kDeliveryTimeout);
}

status_t TCommMan::SendMessage(BMessage* message, BMessage* reply)
{
    if (fPartner == nullptr)
        return B_ERROR;
    // Delivery and the wait for the answer each get 3 seconds, so a call can block for about 6.
    return fPartner->SendMessage(message, reply, kDeliveryTimeout, kDeliveryTimeout);
}

void TCommMan::CommManConnected(BMessage* message)
{
    void* pointer = nullptr;
    if (fPartner != nullptr || message->FindPointer(kCommManField, &pointer) != B_OK)
        return;
    // Only a manager of this process, and one that still lives, is taken.
    if (message->IsSourceRemote() || !kit::is_live_handler(pointer))
        return;
    fPartner = std::make_unique<BMessenger>(static_cast<BHandler*>(pointer));
}

void TCommMan::CloseWindow(BWindow** window)
{
    if (*window == nullptr || !(*window)->Lock())
        return;
    (*window)->Quit();
    *window = nullptr;
}
