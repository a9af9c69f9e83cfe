#pragma once

#include <app/Messenger.h>
#include <string>
#include <vector>
#include <support/SupportDefs.h>

#include "hostapi/GeneralPlugin.h"

// The host's general add-ons: loads each, calls its factory and Init, passes the
// user's About and Prefs on, and at the end calls Cleanup, deletes the plug-in
// and only then unloads its image. An add-on that fails to load or has no
// factory is skipped with a message on standard error.
class PluginHost {
public:
    struct AddOn {
        std::string path;
        int32 image = -1;
        GeneralPlugin* plugin = nullptr;
        // Null for an add-on that asks nothing before a quit.
        get_quit_target_func quitTarget = nullptr;
    };

    PluginHost() = default;
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Every "*.so" of folder, in name order; the number loaded.
    int32 LoadFolder(const std::string& folder);
    bool Load(const std::string& path);

    int32 Count() const { return int32(fAddOns.size()); }
    // The add-on's name, or empty for an index out of range.
    std::string NameAt(int32 index) const;
    std::string DescriptionAt(int32 index) const;
    GeneralPlugin* PluginAt(int32 index) const;
    // The add-on's image, or -1.
    int32 ImageAt(int32 index) const;
    bool Init(int32 index);
    bool About(int32 index);
    bool Prefs(int32 index);

    // Where the add-ons that ask before a quit take their questions, in the
    // order they were loaded.
    std::vector<BMessenger> QuitTargets() const;

    // Cleanup, delete and unload one add-on; false for an index out of range.
    bool Unload(int32 index);
    // Cleanup, delete and unload every add-on, last loaded first.
    void UnloadAll();

private:
    std::vector<AddOn> fAddOns;
};

// Deletes a plug-in the add-on's factory made, then the name and description
// texts it left to the host to free. Its image is still the caller's to unload.
void delete_plugin(GeneralPlugin* plugin);

// The folders the host loads add-ons from: ORBEAT_ADDON_PATH (folders separated
// by ":") when set, else the installation's add-on folder (see ProgramFolders) and then
// $XDG_DATA_HOME/orbeat/add-ons (~/.local/share when unset).
std::vector<std::string> orbeat_addon_folders();
