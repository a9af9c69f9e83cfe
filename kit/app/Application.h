#pragma once

#include <app/Looper.h>
#include <app/Messenger.h>
#include <app/Roster.h>

class BWindow;

// The process's main looper; one per process. Run runs its loop on the calling
// thread and returns when it quits; Quit ends the loop but leaves the object to
// its owner. Other processes of the user find it by its
// signature through the roster.
class BApplication : public BLooper {
public:
    explicit BApplication(const char* signature);
    BApplication(const char* signature, status_t* error);
    ~BApplication() override;

    status_t InitCheck() const { return fInitStatus; }
    const char* Signature() const { return fSignature.c_str(); }

    // Posts B_READY_TO_RUN first, then runs the loop here.
    thread_id Run() override;
    // Default: asks every window; when all agree, quits them and answers true.
    bool QuitRequested() override;

    virtual void ReadyToRun();
    virtual void ArgvReceived(int32 argc, char** argv);
    virtual void RefsReceived(BMessage* message);
    virtual void AboutRequested();
    void DispatchMessage(BMessage* message, BHandler* handler) override;

    // Every looper of the process in creation order, this one included, and
    // the windows among them. A window handed out by WindowAt stays alive for
    // the calling thread, which may read it unlocked (its Title and Name, as a
    // walk over the windows does), until that thread asks for another one,
    // finishes handling its current message, quits a looper from outside, or
    // ends; the window's deletion waits for that, for a second at most. Only
    // one is held at a time: to keep using a window for longer, lock it.
    int32 CountLoopers() const;
    BLooper* LooperAt(int32 index) const;
    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;

    status_t GetAppInfo(app_info* info) const;

private:
    status_t Register();

    std::string fSignature;
    status_t fInitStatus = B_NO_INIT;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;
