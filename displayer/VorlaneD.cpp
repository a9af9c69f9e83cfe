/*
 * Makes the plug-in object for the host and keeps a communication manager running from its
 * construction to its destruction; a preferences request is handed over as a posted message.
 */
#include "displayer/VorlaneD.h"

#include <app/Message.h>
#include <cstring>

#include "displayer/VorlaneDCommMan.h"
#include "core/MessageCodes.h"

extern "C" GeneralPlugin* NewPlugin(PluginConstructorStruct* info)
{
    GeneralPlugin* plugin = new TVorlaneD();
    info->result = kPluginConstructed;
    return plugin;
}

TVorlaneD::TVorlaneD() : fCommMan(new TVorlaneDCommMan())
{
    name = strdup("Vorlane Displayer");
    description = strdup("Vorlane Displayer  by TOVALI");
    fCommMan->Run();
}

TVorlaneD::~TVorlaneD()
{
    // Quit() needs the looper locked and also deletes it, so no delete follows.
    if (fCommMan->Lock())
        fCommMan->Quit();
}

bool TVorlaneD::Prefs(bool argument)
{
    if (!argument) {
        BMessage request(kMsgShowPrefWindow);
        request.AddBool("BesideDlg", false);
        fCommMan->PostMessage(&request);
    }
    return true;
}
