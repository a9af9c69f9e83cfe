/*
 * Routes preference reads and writes by name to the items in a map, and shows those items in a
 * window shared between applications. The window is found through a named port; when none exists,
 * an installed callback makes one. Requests to it are flattened messages written to that port, so
 * the same path serves a window in this process or another. Delivery is not confirmed, and a
 * successful result from the sending methods does not prove that the window got anything.
 */
#include "framework/InterAppPrefs.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Roster.h>
#include <interface/View.h>
#include <memory>
#include <support/OS.h>
#include <vector>

#include "framework/IAPItemAccKeyFormat.h"
#include "framework/IAPItemFlatToolBar.h"
#include "framework/IAPItemZenvioUserName.h"
#include "framework/IAPItemZenvioUserNumber.h"

namespace tovali {

namespace {

// The code a request is written to the window's port with.
constexpr int32 kPortMessageCode = 0;
// A window that reads nothing for this long loses the request rather than
// blocking the caller.
constexpr bigtime_t kPortWriteTimeout = 1000000;

} // namespace

status_t TInterAppPrefs::SetAppSignatureRef(const char* signature)
{
    // Only the pointer is kept here, so the string must outlive its use through this object.
    fAppSignature = signature;
    for (auto& [name, item] : fItems)
        item->SetAppSignatureRef(signature);
    return B_OK;
}

status_t TInterAppPrefs::SetLLTRef(TLLT* table)
{
    fLLT = table;
    for (auto& [name, item] : fItems)
        item->SetLLTRef(table);
    return B_OK;
}

status_t TInterAppPrefs::AddItem(TIAPItem* item)
{
    std::unique_ptr<TIAPItem> owned(item);
    // An item added late gets the references already set, so setting them before or after adding
    // items gives the same result.
    owned->SetAppSignatureRef(fAppSignature);
    owned->SetLLTRef(fLLT);
    // std::move is only a cast here; owned is emptied inside the assignment, after Name() has been
    // read.
    fItems[owned->Name()] = std::move(owned);
    return B_OK;
}

TIAPItem* TInterAppPrefs::ItemNamed(const char* name) const
{
    // The map's key is a std::string, which must not be built from a null pointer.
    if (name == nullptr)
        return nullptr;
    auto found = fItems.find(name);
    return found != fItems.end() ? found->second.get() : nullptr;
}

status_t TInterAppPrefs::GetBool(const char* name, bool* value) const
{
    TIAPItem* item = ItemNamed(name);
    return item != nullptr ? item->GetBool(value, false) : B_ERROR;
}

status_t TInterAppPrefs::GetString(const char* name, std::string* value) const
{
    TIAPItem* item = ItemNamed(name);
    return item != nullptr ? item->GetString(value, false) : B_ERROR;
}

status_t TInterAppPrefs::SetBool(const char* name, bool value)
{
    TIAPItem* item = ItemNamed(name);
    return item != nullptr ? item->SetBool(value) : B_ERROR;
}

status_t TInterAppPrefs::SetString(const char* name, const std::string& value)
{
    TIAPItem* item = ItemNamed(name);
    return item != nullptr ? item->SetString(value) : B_ERROR;
}

status_t TInterAppPrefs::SetValue(const BMessage& notice)
{
    const char* name = nullptr;
    if (notice.FindString(kIAPSrcItem, &name) != B_OK)
        return B_ERROR;
    TIAPItem* item = ItemNamed(name);
    return item != nullptr ? item->SetValue(notice) : B_ERROR;
}

status_t TInterAppPrefs::BroadcastChange(const char* name) const
{
    TIAPItem* item = ItemNamed(name);
    if (item == nullptr)
        return B_ERROR;
    BMessage notice;
    item->GetValue(&notice, false);
    return be_roster->Broadcast(&notice);
}

namespace {

std::atomic<TInterAppPrefs::WindowMaker> sWindowMaker{nullptr};

// An item's editing view archived with a change notice of its value.
bool archive_component(TIAPItem& item, bool useDefault, BMessage* archive)
{
    BView* view = nullptr;
    if (item.MakeConfigurationView(&view, useDefault) != B_OK || view == nullptr)
        return false;
    // The view was never attached to a window, so it has to be deleted here once archived.
    std::unique_ptr<BView> owned(view);
    item.GetValue(archive, useDefault);
    return owned->Archive(archive, true) == B_OK;
}

} // namespace

void TInterAppPrefs::SetWindowMaker(WindowMaker maker)
{
    sWindowMaker = maker;
}

status_t TInterAppPrefs::ShowWindow(BRect frame)
{
    port_id port = find_port(kIAPPortName);
    if (port < 0) {
        // Only the application that creates the window becomes its owner, which is what later lets
        // it close the window without force.
        port = CreateAndShowWindow(frame);
        if (port < 0)
            return B_ERROR;
        fWindowOwner = true;
    } else {
        ActivateWindow(port);
    }
    return AddComponents(port);
}

port_id TInterAppPrefs::CreateAndShowWindow(BRect frame)
{
    // Loaded once, so the pointer tested is the one called even if another thread installs a
    // different maker in between.
    WindowMaker maker = sWindowMaker;
    return maker != nullptr ? maker(frame) : B_ERROR;
}

status_t TInterAppPrefs::AddComponents(port_id port)
{
    BMessage request(kIAPAddComponents);
    for (const auto& [name, item] : fItems) {
        BMessage current, defaults;
        // Both archives must succeed before either is added, so an item is sent as a full set or
        // left out, and the others still go.
        if (!archive_component(*item, false, &current) || !archive_component(*item, true, &defaults))
            continue;
        request.AddMessage(name.c_str(), &current);
        request.AddMessage(name.c_str(), &current);
        request.AddMessage(name.c_str(), &defaults);
    }
    return SendMessage(port, &request);
}

status_t TInterAppPrefs::CloseWindow(bool force) const
{
    port_id port = find_port(kIAPPortName);
    // Checked before ownership, so closing a window that is already gone succeeds for a non-owner
    // as well.
    if (port < 0)
        return B_OK;
    if (!force && !fWindowOwner)
        return B_ERROR;
    BMessage quit(B_QUIT_REQUESTED);
    return SendMessage(port, &quit);
}

status_t TInterAppPrefs::SendMessage(port_id port, BMessage* message) const
{
    ssize_t size = message->FlattenedSize();
    if (size < 0)
        return B_OK;
    std::vector<char> flat(static_cast<size_t>(size));
    // The port takes its own copy of the bytes, so flat may be freed on return. A full port makes
    // the write wait up to 1000000 microseconds, one second, and then the message is dropped.
    if (message->Flatten(flat.data(), size) == B_OK)
        write_port_etc(port, kPortMessageCode, flat.data(), flat.size(), B_RELATIVE_TIMEOUT,
            kPortWriteTimeout);
    return B_OK;
}

status_t TInterAppPrefs::ActivateWindow(port_id port) const
{
    BMessage activate(kIAPActivateWindow);
    return SendMessage(port, &activate);
}

void add_common_items(TInterAppPrefs* prefs)
{
    // Ownership of each new item passes to prefs at once, so nothing is left to delete here.
    prefs->AddItem(new TIAPItemAccKeyFormat());
    prefs->AddItem(new TIAPItemFlatToolBar());
    prefs->AddItem(new TIAPItemZenvioUserName());
    prefs->AddItem(new TIAPItemZenvioUserNumber());
}

} // namespace tovali
