#pragma once

#include <string>

class BLooper;
class TLLT;
class TNodeMonitorHandler;

// The current language table.
extern TLLT* gLLT;

// The resource of the add-on file that holds the built-in language.
constexpr int32_t kBuiltInLanguageId = 3000;

// Fills gLLT from the language file that "LLTF" names, inside the folder
// "Language" beside the add-on file (storing that full path back into "LLTF"),
// or from the add-on's built-in table when "LLTF" is empty. A file that still
// cannot be read after ten tries 20 ms apart is reported to the user and leaves
// the table as it was (empty at the first load). A reader, the window that looks
// texts up on its own thread, is locked while the new table is put in place.
// Always true.
bool load_language(const char* addOnPath, BLooper* reader = nullptr);

// Points the node monitor at the language folder beside the add-on and at the
// current language file, with notices to handler.
void set_node_monitor_language(const std::string& addOnPath, TNodeMonitorHandler* handler);

// The folder of the add-on file with its trailing "/".
std::string addon_folder(const std::string& addOnPath);

// Shows the help file "VorlaneE.htm" beside the add-on.
void show_help();
