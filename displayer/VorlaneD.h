#pragma once

#include "hostapi/GeneralPlugin.h"

class TVorlaneDCommMan;

// The lyrics Displayer's plug-in object, as far as the editor needs it: its
// communication manager runs from the plug-in's creation to its deletion.
class TVorlaneD : public GeneralPlugin {
public:
    TVorlaneD();
    ~TVorlaneD() override;

    bool Init() override { return true; }
    void Cleanup() override {}
    bool About(bool) override { return true; }
    bool Prefs(bool argument) override;
    uint32 GetFlags() override { return 0; }

private:
    TVorlaneDCommMan* fCommMan;
};

extern "C" GeneralPlugin* NewPlugin(PluginConstructorStruct* info);
