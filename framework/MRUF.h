#pragma once

#include <app/Message.h>
#include <deque>
#include <optional>
#include <string>

#include "framework/Archivable.h"

class BHandler;
class BMenu;
class BMenuItem;

// The list of recently used files: full paths, most recent first (index 0), no
// duplicates, at most MaxMRUF() of them. Archived under "MRUF", oldest first.
class TMRUF : public tovali::TArchivable {
public:
    static constexpr int32 kMinCount = 1;
    static constexpr int32 kMaxCount = 20;

    TMRUF();

    bool Archive(BMessage* archive) override;
    bool Unarchive(const BMessage& archive) override;

    // Moves an equal entry to the front, or puts a copy in front and drops the
    // oldest entries beyond the maximum.
    void AddMRUF(const char* path);
    // The removed path, or nothing when there is no such entry.
    std::optional<std::string> RemoveMRUF(int32 index);
    std::optional<std::string> RemoveMRUF(const char* path);
    int32 FindMRUF(const char* path) const;
    // The path at index, or null outside the list.
    const char* MRUFAt(int32 index) const;
    int32 CountMRUFs() const;
    void ClearMRUF();
    void DeleteExtraMRUF();
    // Replaces the history items of the target menu (from the target base up
    // to the next separator) with one item per entry, most recent first.
    // Returns the target menu, or null when none is set.
    BMenu* GenerateMenu();

    // Bounded to kMinCount..kMaxCount; drops the excess.
    void SetMaxMRUF(int32 count);
    int32 MaxMRUF() const { return fMaxCount; }

    void SetShowSC(bool show) { fShowShortcuts = show; }
    bool ShowSC() const { return fShowShortcuts; }
    void SetTgtBase(int32 base) { fTargetBase = base; }
    int32 TgtBase() const { return fTargetBase; }
    void SetTriggerBase(int32 base) { fTriggerBase = base; }
    int32 TriggerBase() const { return fTriggerBase; }
    void SetTgtHandler(BHandler* handler) { fTargetHandler = handler; }
    BHandler* TgtHandler() const { return fTargetHandler; }
    void SetTgtMenu(BMenu* menu) { fTargetMenu = menu; }
    BMenu* TgtMenu() const { return fTargetMenu; }
    // The accelerator format of the menu labels.
    void SetSeparator(const std::string& format) { fSeparator = format; }
    const std::string& Separator() const { return fSeparator; }
    // Takes the message over: copies it into the template and deletes it.
    void SetMessage(BMessage* message);
    const BMessage& Message() const { return fMessage; }

private:
    void RemoveHistoryItems();
    BMenuItem* MakeItem(int32 index) const;

    bool fShowShortcuts = false;
    int32 fTargetBase = 0;
    int32 fTriggerBase = 0;
    int32 fMaxCount = 10;
    std::deque<std::string> fEntries;
    std::string fSeparator = "・";
    BHandler* fTargetHandler = nullptr;
    BMenu* fTargetMenu = nullptr;
    BMessage fMessage;
};
