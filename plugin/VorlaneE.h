#pragma once

#include "hostapi/GeneralPlugin.h"

class TVorlaneECommMan;

// The plug-in object the host holds. It owns the process-wide singletons and the
// communication manager; every host call only posts a request to the manager,
// whose thread does the work.
class TVorlaneE : public GeneralPlugin {
public:
    explicit TVorlaneE(PluginConstructorStruct* info);
    ~TVorlaneE() override;

    bool Init() override;
    void Cleanup() override;
    bool About(bool) override;
    bool Prefs(bool) override;
    uint32 GetFlags() override;

    TVorlaneECommMan* CommMan() const { return fCommMan; }

private:
    TVorlaneECommMan* fCommMan;
};

extern "C" GeneralPlugin* NewPlugin(PluginConstructorStruct* info);
// The host's questions before it quits go to the communication manager.
extern "C" bool GetQuitTarget(GeneralPlugin* plugin, BMessenger* target);
