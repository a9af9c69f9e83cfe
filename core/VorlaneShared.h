#pragma once

class TExitState;
class TPref;

// The shared preferences and the exit state of the running plug-in. The plug-in
// object creates both before anything reads them and deletes them last.
extern TPref* gPref;
extern TExitState* gExitState;

// The folder and file of the preferences shared with the Displayer.
constexpr const char* kSharedFolder = "Shared";
constexpr const char* kSharedPrefsFile = "VorlaneShared_Prefs.arc";

// Loads gExitState from file in folder and gPref from the shared preferences file,
// both under the maker's settings folder. With Shift, Command, Control and Option
// all held it loads nothing and returns false; otherwise true only when both
// loads succeeded.
bool load_global(const char* folder, const char* file);

// Whether an exit state was ever saved in file in folder: false for a user
// meeting the plug-in for the first time.
bool exit_state_saved(const char* folder, const char* file);

// Saves gExitState to file in folder under the maker's settings folder; with the
// four modifier keys held it saves nothing and returns false.
bool save_exit_state(const char* folder, const char* file);
