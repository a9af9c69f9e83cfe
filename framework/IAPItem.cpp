/*
 * Keeps one named preference in its own file and gives derived items the tools to load, save and
 * announce it. The typed getters and setters here only refuse, while the Load and Save helpers do
 * the file work under the item's name. A typed load that finds no usable value falls back to the
 * virtual getter with useDefault set, so an item using LoadBool or LoadString must override the
 * matching getter to supply its default.
 */
#include "framework/IAPItem.h"

#include <app/Message.h>
#include <atomic>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <string_view>

#include "framework/RsrcMsg.h"
#include "framework/SafeFile.h"
#include "framework/TVLMix.h"

namespace tovali {

namespace {

constexpr const char* kSharedFolder = "Shared";

// An item named "Volume" is kept in "Volume.arc".
bool item_file(const std::string& name, BEntry* file)
{
    return get_entry((name + ".arc").c_str(), file, BASE_DIR_SETTINGS, kSharedFolder);
}

} // namespace

TIAPItem::TIAPItem(const std::string& name) : fName(name)
{
}

namespace {

std::atomic<TIAPItem::ViewMaker> sViewMaker{nullptr};

} // namespace

void TIAPItem::SetViewMaker(ViewMaker maker)
{
    sViewMaker = maker;
}

status_t TIAPItem::MakeConfigurationView(BView** view, bool useDefault)
{
    // Read once, so the pointer tested for null is the one called even if another thread installs
    // a different maker meanwhile.
    ViewMaker maker = sViewMaker;
    if (maker == nullptr || view == nullptr)
        return B_ERROR;
    return maker(*this, view, useDefault);
}

status_t TIAPItem::GetValue(BMessage*, bool) const
{
    return B_ERROR;
}

status_t TIAPItem::SetValue(const BMessage&)
{
    return B_ERROR;
}

status_t TIAPItem::GetBool(bool*, bool) const
{
    return B_ERROR;
}

status_t TIAPItem::SetBool(bool)
{
    return B_ERROR;
}

status_t TIAPItem::GetString(std::string*, bool) const
{
    return B_ERROR;
}

status_t TIAPItem::SetString(const std::string&)
{
    return B_ERROR;
}

// AddString appends, so a message that already has these fields would end up with two values in
// each. The signature is a borrowed pointer and its text must still exist at this call.
void TIAPItem::AddDefaultInfo(BMessage* message) const
{
    message->AddString(kIAPSrcApp, fAppSignature != nullptr ? fAppSignature : "");
    message->AddString(kIAPSrcItem, fName.c_str());
}

// Compares the text, not the pointers. An item without a signature matches no notice, even one
// with an empty sender.
bool TIAPItem::IsFromThisApp(const BMessage& notice) const
{
    const char* sender = nullptr;
    return fAppSignature != nullptr && notice.FindString(kIAPSrcApp, &sender) == B_OK
        && std::string_view(sender) == fAppSignature;
}

status_t TIAPItem::Load(BMessage* message) const
{
    BEntry file;
    if (!item_file(fName, &file))
        return B_ERROR;
    TRsrcMsg stored;
    status_t status = stored.SetToFile(file);
    if (status == B_OK)
        *message = stored;
    return status;
}

status_t TIAPItem::LoadBool(bool* value) const
{
    BMessage stored;
    bool found = false;
    if (Load(&stored) != B_OK || stored.FindBool(fName.c_str(), &found) != B_OK)
        return GetBool(value, true);
    *value = found;
    return B_OK;
}

status_t TIAPItem::LoadString(std::string* value) const
{
    BMessage stored;
    std::string found;
    if (Load(&stored) != B_OK || stored.FindString(fName.c_str(), &found) != B_OK)
        return GetString(value, true);
    *value = found;
    return B_OK;
}

// The message is taken by value, so the caller's own copy keeps its sender. The old sender is
// removed before ours is added, which leaves exactly one when a received notice is stored.
status_t TIAPItem::Save(BMessage message) const
{
    message.RemoveName(kIAPSrcApp);
    message.AddString(kIAPSrcApp, fAppSignature != nullptr ? fAppSignature : "");
    ssize_t size = message.FlattenedSize();
    if (size < 0)
        return status_t(size);
    std::string flat(size_t(size), '\0');
    status_t status = message.Flatten(flat.data(), size);
    if (status != B_OK)
        return status;
    BEntry file;
    BPath path;
    if (!item_file(fName, &file) || file.GetPath(&path) != B_OK)
        return B_ERROR;
    return replace_state_file(path.Path(), flat);
}

// The field bears the item's name, which is where LoadBool looks for it.
status_t TIAPItem::SaveBool(bool value) const
{
    BMessage message;
    message.AddBool(fName.c_str(), value);
    return Save(message);
}

status_t TIAPItem::SaveString(const std::string& value) const
{
    BMessage message;
    message.AddString(fName.c_str(), value.c_str());
    return Save(message);
}

} // namespace tovali
