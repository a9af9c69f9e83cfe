/*
 * Owns the two global pointers and moves their records between memory and the settings folder.
 * Both start null, and a null record makes its load or save fail instead of being used. The
 * preferences are only read here, while the exit state is both read and written.
 */
#include "core/VorlaneShared.h"

#include <interface/InterfaceDefs.h>
#include <storage/Entry.h>

#include "framework/TVLMix.h"
#include "core/ExitState.h"
#include "core/Pref.h"

TPref* gPref = nullptr;
TExitState* gExitState = nullptr;

namespace {

// Holding all four keys while the plug-in loads or unloads skips the settings.
constexpr uint32 kSkipSettingsMask = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

bool skip_settings()
{
    // Comparing with the whole mask demands all four keys; a plain nonzero test would react to
    // Shift alone.
    return (modifiers() & kSkipSettingsMask) == kSkipSettingsMask;
}

bool load_record(tovali::TArchivable* record, const char* folder, const char* file)
{
    BEntry entry;
    return record != nullptr
        && tovali::get_entry(file, &entry, tovali::BASE_DIR_SETTINGS, folder)
        && record->Load(entry);
}

} // namespace

bool load_global(const char* folder, const char* file)
{
    if (skip_settings())
        return false;
    // Both loads run before their results are joined, so a failed exit state does not keep the
    // preferences from loading.
    bool exitState = load_record(gExitState, folder, file);
    bool prefs = load_record(gPref, kSharedFolder, kSharedPrefsFile);
    return exitState && prefs;
}

bool exit_state_saved(const char* folder, const char* file)
{
    BEntry entry;
    return tovali::get_entry(file, &entry, tovali::BASE_DIR_SETTINGS, folder) && entry.Exists();
}

bool save_exit_state(const char* folder, const char* file)
{
    if (skip_settings() || gExitState == nullptr)
        return false;
    BEntry entry;
    return tovali::get_entry(file, &entry, tovali::BASE_DIR_SETTINGS, folder)
        && gExitState->Save(entry);
}
