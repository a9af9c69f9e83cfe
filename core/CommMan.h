#pragma once

#include <app/Looper.h>
#include <memory>
#include <string>

class BMessenger;
class BWindow;

// A plug-in's communication manager: the looper that owns its windows and talks
// to the partner plug-in's manager in the same host. The two find each other by
// their threads' names, which are the loopers' names, and exchange messengers
// with 'Scmc'; the first connection holds for the manager's life.
class TCommMan : public BLooper {
public:
    TCommMan(const char* name, const char* partnerName);
    ~TCommMan() override;

    void MessageReceived(BMessage* message) override;
    // Starts the thread, then tries to connect to the partner.
    thread_id Run() override;

    // 0 when the partner was found and greeted, -1 when it does not run.
    status_t Connect();
    // B_ERROR when not connected; otherwise the delivery's result. A partner
    // whose queue stays full for kDeliveryTimeout counts as gone.
    status_t SendMessage(BMessage* message);
    status_t SendMessage(BMessage* message, BMessage* reply);
    // Takes the partner from an 'Scmc' handshake, unless connected already.
    void CommManConnected(BMessage* message);
    // Quits the window when it exists and can be locked, and forgets it.
    void CloseWindow(BWindow** window);

    bool IsConnected() const { return fPartner != nullptr; }

    static constexpr bigtime_t kDeliveryTimeout = 3000000;

private:
    std::string fPartnerName;
    std::unique_ptr<BMessenger> fPartner;
};
