#include "core/Language.h"

#include <app/Looper.h>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <nodemonitor/NodeMonitor.h>
#include <storage/Resources.h>
#include <support/OS.h>

#include "framework/LLT.h"
#include "framework/NodeMonitorHandler.h"
#include "framework/ui/ShowDocument.h"
#include "framework/ui/Alerts.h"
#include "core/AppConstants.h"
#include "core/AppPrivacy.h"
#include "core/EditorFile.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"

TLLT* gLLT = nullptr;

namespace {

constexpr const char* kLanguageFolder = "Language";
constexpr const char* kHelpFile = "VorlaneE.htm";
constexpr int kLoadAttempts = 10;
constexpr bigtime_t kRetryDelay = 20000;

std::string last_component(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

void load_built_in(const char* addOnPath, TLLT* table)
{
    BFile file(addOnPath, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return;
    BResources resources(&file);
    table->Load(&resources, kBuiltInLanguageId);
}

bool load_file(const std::string& path, TLLT* table)
{
    for (int attempt = 0; attempt < kLoadAttempts; attempt++) {
        if (attempt > 0)
            snooze(kRetryDelay);
        if (table->Load(path.c_str()) == B_OK)
            return true;
        *table = TLLT();
    }
    return false;
}

void watch(const std::string& path, TNodeMonitorHandler* handler)
{
    BEntry entry(path.c_str(), false);
    node_ref node;
    if (entry.GetNodeRef(&node) == B_OK)
        watch_node(&node, B_WATCH_ALL, handler);
}

} // namespace

std::string addon_folder(const std::string& addOnPath)
{
    size_t slash = addOnPath.rfind('/');
    return slash == std::string::npos ? "" : addOnPath.substr(0, slash + 1);
}

bool load_language(const char* addOnPath, BLooper* reader)
{
    std::string addOn = addOnPath != nullptr ? addOnPath : "";
    if (!gPref->langFile.empty())
        gPref->langFile = addon_folder(addOn) + kLanguageFolder + "/" + last_component(gPref->langFile);
    // The file's time is taken before it is read, so that an edit made while it
    // is read, or before it is watched, leaves a newer time than the one kept and
    // its notice reloads the file.
    gAppPrivacy->UpdateLanguageInfos();
    // The new table is filled aside and then put in place, so that windows
    // reading texts meanwhile see the old table rather than a half-filled one.
    TLLT table;
    if (gPref->langFile.empty()) {
        if (!addOn.empty())
            load_built_in(addOn.c_str(), &table);
    } else if (!load_file(gPref->langFile, &table)) {
        std::string caption = std::string("* ") + gAppName + " *";
        std::string text = "Can't load language file:\n" + gPref->langFile;
        tovali::show_alert(caption.c_str(), text.c_str(), "U - Understand", nullptr, nullptr,
            -1, B_WARNING_ALERT);
        // A file that went away or was damaged while in use leaves the texts
        // loaded before in place.
        return true;
    }
    bool locked = reader != nullptr && reader->Lock();
    *gLLT = table;
    if (locked)
        reader->Unlock();
    return true;
}

void set_node_monitor_language(const std::string& addOnPath, TNodeMonitorHandler* handler)
{
    stop_watching(handler);
    std::string folder = addon_folder(addOnPath) + kLanguageFolder;
    watch(folder, handler);
    if (!gPref->langFile.empty())
        watch(folder + "/" + last_component(gPref->langFile), handler);
}

void show_help()
{
    tovali::show_help(addon_folder(vorlane_editor_fname()) + kHelpFile,
        gLLT->Text("Alert_Caption"), "ヘルプを表示できません：\n");
}
