#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <interface/Rect.h>
#include <support/SupportDefs.h>

#include "framework/IAPItem.h"

class BMessage;
class TLLT;

namespace tovali {

// The named port of the one common-preferences window that serves every running
// application of the maker, and the requests written to it.
constexpr const char* kIAPPortName = "TOVALIIAPPort";
constexpr uint32 kIAPAddComponents = 'iacr';
constexpr uint32 kIAPActivateWindow = 'iawr';

// This application's common preferences: one item per preference, filed by name.
// Items are added before other threads read them; from then on the map stays as it
// is and each item guards its own value.
class TInterAppPrefs {
public:
    TInterAppPrefs() = default;
    TInterAppPrefs(const TInterAppPrefs&) = delete;
    TInterAppPrefs& operator=(const TInterAppPrefs&) = delete;

    // Stored and handed to every item, those already added and those to come.
    status_t SetAppSignatureRef(const char* signature);
    status_t SetLLTRef(TLLT* table);
    // Takes ownership; an earlier item of the same name is replaced.
    status_t AddItem(TIAPItem* item);

    // The named item's current value; -1 for an unknown name.
    status_t GetBool(const char* name, bool* value) const;
    status_t GetString(const char* name, std::string* value) const;
    status_t SetBool(const char* name, bool value);
    status_t SetString(const char* name, const std::string& value);

    // Applies a change notice to the item it names; -1 when the notice names no
    // known item or the item refuses it.
    status_t SetValue(const BMessage& notice);

    // Sends the named item's change notice, with its current value, to every
    // running application (this one included); -1 for an unknown name.
    status_t BroadcastChange(const char* name) const;

    // Creates the window and shows it; the port it serves, or a negative value.
    // The windowing library installs it, so that this library holds no window.
    using WindowMaker = port_id (*)(BRect frame);
    static void SetWindowMaker(WindowMaker maker);

    // Shows the one common-preferences window, creating it when no application
    // serves it yet, and adds this application's items to it. -1 when there is
    // no window and none can be made.
    status_t ShowWindow(BRect frame);
    port_id CreateAndShowWindow(BRect frame);
    // Sends every item's editing view, current and default, to the window.
    status_t AddComponents(port_id port);

    // Asks the window to close. Without force, only the application that made
    // the window may: -1 otherwise, and nothing is sent. 0 when there is no window.
    status_t CloseWindow(bool force) const;
    // Writes message, flattened, to the window's port; 0 (the write is not
    // examined: a port that has just gone away loses it).
    status_t SendMessage(port_id port, BMessage* message) const;
    status_t ActivateWindow(port_id port) const;

    bool IsWindowOwner() const { return fWindowOwner; }
    void SetWindowOwner(bool owner) { fWindowOwner = owner; }
    const char* AppSignatureRef() const { return fAppSignature; }
    TLLT* LLTRef() const { return fLLT; }
    // Every item in name order, for the window that shows them.
    const std::map<std::string, std::unique_ptr<TIAPItem>>& Items() const { return fItems; }

private:
    TIAPItem* ItemNamed(const char* name) const;

    std::atomic<bool> fWindowOwner{false};
    const char* fAppSignature = nullptr;
    std::map<std::string, std::unique_ptr<TIAPItem>> fItems;
    TLLT* fLLT = nullptr;
};

// Adds the four common preferences every application of the maker shares:
// the accelerator format, the flat tool bar, the user's name and number.
void add_common_items(TInterAppPrefs* prefs);

} // namespace tovali
