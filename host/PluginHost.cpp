/*
 * Loads add-on images, makes one plug-in from each and keeps them in a list whose order is the
 * load order and whose positions are the indexes callers use. Load adds an entry only after the
 * factory has succeeded; the indexed calls go through PluginAt, which checks the range. Unloading
 * follows a fixed order, Cleanup, delete, unload, because the plug-in's code, its destructor
 * included, lives in the image.
 */
#include "host/PluginHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <storage/Image.h>

#include "host/ProgramFolders.h"

namespace {

// The extension must be exactly ".so", so "echo.so" passes and "echo.so.1" does not. An entry
// whose type cannot be read counts as no add-on.
bool is_addon_file(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    return entry.is_regular_file(error) && entry.path().extension() == ".so";
}

} // namespace

PluginHost::~PluginHost()
{
    UnloadAll();
}

int32 PluginHost::LoadFolder(const std::string& folder)
{
    // With an error code, a folder that cannot be opened gives an empty range, and the result is 0
    // rather than an exception.
    std::error_code error;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (is_addon_file(entry))
            paths.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes load order, and with it the indexes, the same
    // on each run.
    std::sort(paths.begin(), paths.end());
    int32 loaded = 0;
    for (const std::string& path : paths)
        loaded += Load(path) ? 1 : 0;
    return loaded;
}

bool PluginHost::Load(const std::string& path)
{
    image_id image = load_add_on(path.c_str());
    if (image < 0) {
        fprintf(stderr, "orbeat: cannot load the add-on %s; skipped\n", path.c_str());
        return false;
    }
    void* symbol = nullptr;
    if (get_image_symbol(image, kNewPluginSymbol, B_SYMBOL_TYPE_TEXT, &symbol) != B_OK
        || symbol == nullptr) {
        fprintf(stderr, "orbeat: the add-on %s has no %s; skipped\n", path.c_str(),
            kNewPluginSymbol);
        unload_add_on(image);
        return false;
    }
    PluginConstructorStruct info;
    GeneralPlugin* plugin = reinterpret_cast<new_plugin_func>(symbol)(&info);
    // A factory can return an object and still report failure through info. Such an object is
    // deleted before its image goes, and it gets neither Init nor Cleanup.
    if (plugin == nullptr || info.result != kPluginConstructed) {
        fprintf(stderr, "orbeat: the add-on %s did not start; skipped\n", path.c_str());
        if (plugin != nullptr)
            delete_plugin(plugin);
        unload_add_on(image);
        return false;
    }
    // This symbol is optional: without it the add-on still loads, and QuitTargets passes it over.
    void* quitTarget = nullptr;
    if (get_image_symbol(image, kQuitTargetSymbol, B_SYMBOL_TYPE_TEXT, &quitTarget) != B_OK)
        quitTarget = nullptr;
    fAddOns.push_back({path, image, plugin, reinterpret_cast<get_quit_target_func>(quitTarget)});
    // The result is not looked at, so an add-on whose Init returns false stays in the list.
    plugin->Init();
    return true;
}

std::string PluginHost::NameAt(int32 index) const
{
    GeneralPlugin* plugin = PluginAt(index);
    return plugin != nullptr && plugin->name != nullptr ? plugin->name : "";
}

std::string PluginHost::DescriptionAt(int32 index) const
{
    GeneralPlugin* plugin = PluginAt(index);
    return plugin != nullptr && plugin->description != nullptr ? plugin->description : "";
}

GeneralPlugin* PluginHost::PluginAt(int32 index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return fAddOns[size_t(index)].plugin;
}

int32 PluginHost::ImageAt(int32 index) const
{
    if (index < 0 || index >= Count())
        return -1;
    return fAddOns[size_t(index)].image;
}

bool PluginHost::Init(int32 index)
{
    GeneralPlugin* plugin = PluginAt(index);
    return plugin != nullptr && plugin->Init();
}

bool PluginHost::About(int32 index)
{
    GeneralPlugin* plugin = PluginAt(index);
    return plugin != nullptr && plugin->About(false);
}

bool PluginHost::Prefs(int32 index)
{
    GeneralPlugin* plugin = PluginAt(index);
    return plugin != nullptr && plugin->Prefs(false);
}

std::vector<BMessenger> PluginHost::QuitTargets() const
{
    std::vector<BMessenger> targets;
    for (const AddOn& addOn : fAddOns) {
        BMessenger target;
        if (addOn.quitTarget != nullptr && addOn.quitTarget(addOn.plugin, &target)
            && target.IsValid())
            targets.push_back(target);
    }
    return targets;
}

bool PluginHost::Unload(int32 index)
{
    if (index < 0 || index >= Count())
        return false;
    // The entry is copied because erase destroys it, and it leaves the list before Cleanup runs.
    // Later add-ons move down by one: after Unload(0), the former index 1 is index 0.
    AddOn addOn = fAddOns[size_t(index)];
    fAddOns.erase(fAddOns.begin() + index);
    addOn.plugin->Cleanup();
    delete_plugin(addOn.plugin);
    unload_add_on(addOn.image);
    return true;
}

void PluginHost::UnloadAll()
{
    // Every plug-in gets its Cleanup while all the others still exist; only then does the second
    // loop delete and unload, from the back. Afterwards the list is empty, so a second call, such
    // as the destructor's, does nothing.
    for (AddOn& addOn : fAddOns)
        addOn.plugin->Cleanup();
    while (!fAddOns.empty()) {
        AddOn addOn = fAddOns.back();
        fAddOns.pop_back();
        delete_plugin(addOn.plugin);
        unload_add_on(addOn.image);
    }
}

// The pointers are read before the delete, since the object's fields are gone after it, and freed
// after it, since the destructor may still use the texts. Either may be null, which free accepts.
void delete_plugin(GeneralPlugin* plugin)
{
    // The texts are the add-on's heap copies, left to the host to free.
    char* name = plugin->name;
    char* description = plugin->description;
    delete plugin;
    free(name);
    free(description);
}

std::vector<std::string> orbeat_addon_folders()
{
    // A variable that is set but empty yields no folders at all, not the defaults.
    if (const char* list = getenv("ORBEAT_ADDON_PATH"))
        return program_folders::split_folder_list(list);
    std::vector<std::string> folders;
    std::string installed = program_folders::installed_addon_folder();
    if (!installed.empty())
        folders.push_back(installed);
    const char* data = getenv("XDG_DATA_HOME");
    const char* home = getenv("HOME");
    // A relative XDG_DATA_HOME is passed over in favour of HOME.
    if (data != nullptr && data[0] == '/')
        folders.push_back(std::string(data) + "/orbeat/add-ons");
    else if (home != nullptr)
        folders.push_back(std::string(home) + "/.local/share/orbeat/add-ons");
    return folders;
}
