#pragma once

#include <app/Messenger.h>
#include <support/SupportDefs.h>

// The host player's interface to its general add-ons. An add-on exports
// NewPlugin with C linkage; the host calls it once on one of its own threads,
// then Init to start the add-on, About and Prefs when the user asks for them,
// Cleanup before it quits, deletes the object through its virtual destructor and
// unloads the add-on only after the delete has returned.

// The host's record handed to NewPlugin. The add-on writes 1 into the first
// field to say it was built for this interface; the rest is the host's.
struct PluginConstructorStruct {
    int32 result = 0;
    int32 version = 1;
};

// The member order and the order of the virtual slots are the interface's.
class GeneralPlugin {
public:
    virtual ~GeneralPlugin() {}

    virtual bool Init() = 0;
    virtual void Cleanup() = 0;
    virtual bool About(bool = true) = 0;
    virtual bool Prefs(bool = true) = 0;
    virtual uint32 GetFlags() = 0;

    // The add-on's name and description, heap texts the add-on never frees.
    char* name = nullptr;
    char* description = nullptr;
    int32 reserved = 0;
    bool flag = false;
};

// The value an add-on stores into PluginConstructorStruct::result.
constexpr int32 kPluginConstructed = 1;

// The exported factory's name and type.
constexpr const char* kNewPluginSymbol = "NewPlugin";
extern "C" {
typedef GeneralPlugin* (*new_plugin_func)(PluginConstructorStruct* info);
}

// Asking before a quit, for an add-on that may hold the user's unsaved work.
// Such an add-on exports, beside NewPlugin, a function named kQuitTargetSymbol
// that gives the messenger its questions go to (false when there is nothing to
// ask). When the user asks the host to quit (its Quit command, its window's
// close box), the host sends kPluginQuitRequested to each of these add-ons in
// turn, before any Cleanup, and waits for the reply on a thread of its own, so
// that the host runs on while a question is open. A reply whose "quit" is false
// keeps the host running; true lets it go on to the next add-on and then to
// Cleanup. An add-on that cannot be asked lets the host go on: a target that
// is gone, or a question deleted unanswered (the host receives B_NO_REPLY).
// The question holds "host", a messenger to the host: an add-on that answered
// false because it was saving first sends kHostQuitRequested there once it
// has saved, to ask the host to quit again, as the user did (a request that
// comes before the host has taken the false answer is kept for after it). A quit the user did
// not ask for (a signal, a lost display) asks nothing. An add-on without the
// function is given Cleanup only, as before.
constexpr const char* kQuitTargetSymbol = "GetQuitTarget";
extern "C" {
typedef bool (*get_quit_target_func)(GeneralPlugin* plugin, BMessenger* target);
}

enum : uint32 {
    kPluginQuitRequested = 'GPqr',
    kHostQuitRequested = 'GHqr',
};
constexpr const char* kQuitAnswerField = "quit";
constexpr const char* kQuitHostField = "host";
