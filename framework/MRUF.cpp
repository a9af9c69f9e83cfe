/*
 * Keeps a bounded list of recent paths and turns it into menu items. New paths enter at the front
 * and trimming takes from the back, so position alone records the order of use. Changing the list
 * doesn't touch the menu: GenerateMenu has to be called again, with the target menu, base and
 * handler already set, to rebuild the items from the current entries.
 */
#include "framework/MRUF.h"

#include <algorithm>
#include <app/AppDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Menu.h>
#include <interface/MenuItem.h>
#include <interface/SeparatorItem.h>
#include <storage/Entry.h>

#include "framework/TVLString.h"

TMRUF::TMRUF() : fMessage(B_REFS_RECEIVED) {}

bool TMRUF::Archive(BMessage* archive)
{
    bool ok = TArchivable::Archive(archive);
    // Oldest goes first because Unarchive replays the paths through AddMRUF, which puts each one
    // in front, so the last one read ends at index 0. A failed add turns the result false but
    // doesn't stop the loop.
    for (auto entry = fEntries.rbegin(); entry != fEntries.rend(); ++entry)
        ok &= archive->AddString("MRUF", entry->c_str()) == B_OK;
    return ok;
}

bool TMRUF::Unarchive(const BMessage& archive)
{
    TArchivable::Unarchive(archive);
    ClearMRUF();
    const char* path = nullptr;
    // The current maximum applies while reading: with a maximum of 10 and 12 distinct stored
    // paths, the two oldest drop out.
    for (int32 index = 0; FindString(archive, "MRUF", index, &path) == B_OK; index++)
        AddMRUF(path);
    return true;
}

void TMRUF::AddMRUF(const char* path)
{
    if (path == nullptr)
        return;
    // The removed string itself goes back in, since path may point into the entry just erased, as
    // a pointer from MRUFAt does.
    if (std::optional<std::string> existing = RemoveMRUF(path)) {
        fEntries.push_front(std::move(*existing));
        return;
    }
    fEntries.emplace_front(path);
    DeleteExtraMRUF();
}

std::optional<std::string> TMRUF::RemoveMRUF(int32 index)
{
    if (index < 0 || index >= CountMRUFs())
        return std::nullopt;
    std::string removed = std::move(fEntries[index]);
    fEntries.erase(fEntries.begin() + index);
    return removed;
}

std::optional<std::string> TMRUF::RemoveMRUF(const char* path)
{
    // A null or unknown path becomes index -1, which the other overload turns into an empty
    // result.
    return RemoveMRUF(FindMRUF(path));
}

int32 TMRUF::FindMRUF(const char* path) const
{
    if (path == nullptr)
        return -1;
    auto found = std::find(fEntries.begin(), fEntries.end(), path);
    return found == fEntries.end() ? -1 : int32(found - fEntries.begin());
}

const char* TMRUF::MRUFAt(int32 index) const
{
    if (index < 0 || index >= CountMRUFs())
        return nullptr;
    return fEntries[index].c_str();
}

int32 TMRUF::CountMRUFs() const
{
    return int32(fEntries.size());
}

void TMRUF::ClearMRUF()
{
    fEntries.clear();
}

void TMRUF::DeleteExtraMRUF()
{
    while (CountMRUFs() > fMaxCount)
        fEntries.pop_back();
}

void TMRUF::SetMaxMRUF(int32 count)
{
    // A count of 0 becomes 1 and 50 becomes 20.
    fMaxCount = std::clamp(count, kMinCount, kMaxCount);
    DeleteExtraMRUF();
}

void TMRUF::SetMessage(BMessage* message)
{
    if (message == nullptr)
        return;
    fMessage = *message;
    delete message;
}

BMenu* TMRUF::GenerateMenu()
{
    if (fTargetMenu == nullptr)
        return nullptr;
    RemoveHistoryItems();
    for (int32 index = 0; index < CountMRUFs(); index++)
        fTargetMenu->AddItem(MakeItem(index), fTargetBase + index);
    return fTargetMenu;
}

void TMRUF::RemoveHistoryItems()
{
    // Later items move up after each removal, so the index stays at the base.
    while (fTargetMenu->CountItems() > fTargetBase) {
        BMenuItem* item = fTargetMenu->ItemAt(fTargetBase);
        if (dynamic_cast<BSeparatorItem*>(item) != nullptr)
            return;
        delete fTargetMenu->RemoveItem(fTargetBase);
    }
}

namespace {

// 0-9 for the first ten numbers, then A, B, C... for the following ones.
char key_character(int32 number)
{
    return number <= 9 ? char('0' + number) : char('A' + (number - 10));
}

} // namespace

BMenuItem* TMRUF::MakeItem(int32 index) const
{
    auto* message = new BMessage(fMessage);
    // A path whose folder is gone has no reference; its item is made all the
    // same, and the message carries the path so that the opener can report it.
    entry_ref ref;
    if (get_ref_for_path(fEntries[index].c_str(), &ref) == B_OK)
        message->AddRef("refs", &ref);
    else
        message->AddString("path", fEntries[index].c_str());
    int32 number = index + fTriggerBase;
    std::string label = tovali::merge_accelerator_key(fSeparator,
                            std::string(1, key_character(number)), "")
        + extract_file_name(fEntries[index]);
    // With a trigger base of 1, index 8 gets the shortcut 9 with Shift, while index 9 is labelled
    // A and gets none.
    char shortcut = fShowShortcuts && number <= 9 ? key_character(number) : 0;
    auto* item = new BMenuItem(label.c_str(), message, shortcut, shortcut ? B_SHIFT_KEY : 0);
    item->SetTarget(fTargetHandler);
    return item;
}
