/*
 * Runs an application loop on its own thread, applies each incoming change notice to its
 * preferences and, if a peer is named, answers it with the resulting flag. The peer's answers land
 * in two atomics that another thread can poll. Start comes first, then Join to wait for the loop
 * to end by itself, or Stop to ask for the end and wait.
 */
#pragma once

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "framework/InterAppPrefs.h"
#include "framework/ui/IAPViews.h"

namespace bench {

constexpr const char* kIAPParentApp = "application/x-vnd.tovali-iapbench-parent";
constexpr const char* kIAPChildApp = "application/x-vnd.tovali-iapbench-child";
constexpr uint32 kApplied = 'iapd';

// An application of the maker that applies every change notice and, when it
// has a peer, tells the peer the flat-tool-bar value it now has.
class IAPBenchApp : public BApplication {
public:
    // A null peer becomes an empty string, which turns the replies off.
    IAPBenchApp(const char* signature, const char* peer)
        : BApplication(signature), prefs(std::make_unique<tovali::TInterAppPrefs>()),
          fPeer(peer != nullptr ? peer : "")
    {
        prefs->SetAppSignatureRef(signature);
        tovali::add_common_items(prefs.get());
        tovali::install_iap_ui();
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kIAPChangeNotice) {
            prefs->SetValue(*message);
            if (!fPeer.empty()) {
                BMessage applied(kApplied);
                applied.AddBool("flat", Flat());
                BMessenger(fPeer.c_str()).SendMessage(&applied);
            }
            return;
        }
        if (message->what == kApplied) {
            bool flat = false;
            message->FindBool("flat", &flat);
            // The flag is stored before the count rises, so a thread that sees a new count reads
            // that reply's flag or a later one.
            peerFlat = flat ? 1 : 0;
            peerReplies++;
            return;
        }
        BApplication::MessageReceived(message);
    }

    bool Flat() const
    {
        bool flat = false;
        prefs->GetBool("FlatToolBar", &flat);
        return flat;
    }

    void Start()
    {
        fLoop = std::thread([this] { Run(); });
    }
    void Join() { fLoop.join(); }
    void Stop()
    {
        PostMessage(B_QUIT_REQUESTED);
        Join();
    }

    std::unique_ptr<tovali::TInterAppPrefs> prefs;
    // Stays -1 until the first reply, then holds 0 or 1.
    std::atomic<int> peerFlat{-1};
    std::atomic<int> peerReplies{0};

private:
    std::string fPeer;
    std::thread fLoop;
};

} // namespace bench
