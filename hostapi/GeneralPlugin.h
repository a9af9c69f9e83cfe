#pragma once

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
