/*
 * Ties the plug-in's life to the host's. NewPlugin builds the object, whose constructor sets up
 * the global objects, loads the saved state and the language and starts the manager's thread.
 * Init, Cleanup, About and Prefs then return without waiting for the work they ask for. The
 * destructor goes the other way: windows, saved state, manager, and last the globals they use.
 */
#include "plugin/VorlaneE.h"

#include <cstring>
#include <string>

#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "framework/ui/Alerts.h"
#include "framework/ui/IAPViews.h"
#include "core/AppConstants.h"
#include "core/AppPrivacy.h"
#include "core/CommonPrefs.h"
#include "core/EditorFile.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"
#include "plugin/VorlaneECommMan.h"
#include "core/VorlaneShared.h"

namespace {

constexpr const char* kEditorFolder = "VorlaneE";
constexpr const char* kExitStateFile = "VorlaneE_ExitStates.arc";

} // namespace

extern "C" GeneralPlugin* NewPlugin(PluginConstructorStruct* info)
{
    GeneralPlugin* plugin = new TVorlaneE(info);
    info->result = kPluginConstructed;
    return plugin;
}

extern "C" bool GetQuitTarget(GeneralPlugin* plugin, BMessenger* target)
{
    // Gives null for a null plug-in as well as for one of another class; the caller's messenger is
    // then left untouched.
    auto* editor = dynamic_cast<TVorlaneE*>(plugin);
    if (editor == nullptr || target == nullptr)
        return false;
    *target = BMessenger(editor->CommMan());
    return target->IsValid();
}

TVorlaneE::TVorlaneE(PluginConstructorStruct*)
{
    name = strdup(gAppName);
    description = strdup((std::string(gAppName) + "  by TOVALI").c_str());
    reserved = 0;
    flag = false;
    tovali::set_alert_title(gAppName);
    gAppPrivacy = new TAppPrivacy();
    gExitState = new TExitState();
    tovali::install_iap_ui();
    gIAP = new_common_prefs();
    gPref = new TPref();
    // Asked before load_global, so that the answer tells what an earlier run left behind.
    bool firstRun = !exit_state_saved(kEditorFolder, kExitStateFile);
    load_global(kEditorFolder, kExitStateFile);
    gLLT = new TLLT();
    load_language(vorlane_editor_fname().c_str());
    // The globals have to exist by now: the manager's constructor already reads gAppPrivacy, and
    // its message handling uses others.
    fCommMan = new TVorlaneECommMan();
    // Called before Run, while the manager's thread is not yet handling messages.
    if (firstRun)
        fCommMan->OpenPlayingLyricsInFirstWindow();
    fCommMan->Run();
}

TVorlaneE::~TVorlaneE()
{
    // The windows close first, with the manager held so that it handles nothing
    // meanwhile: the main window stores its frame and mode as it quits, and only
    // then is the exit state complete to be saved.
    if (fCommMan->Lock()) {
        fCommMan->DetachFromHost();
        save_exit_state(kEditorFolder, kExitStateFile);
        // Quit deletes the looper, so fCommMan must not be used after it, and the globals go only
        // once its thread has ended.
        fCommMan->Quit();
    } else {
        save_exit_state(kEditorFolder, kExitStateFile);
    }
    delete gExitState;
    gExitState = nullptr;
    delete gIAP;
    gIAP = nullptr;
    delete gLLT;
    gLLT = nullptr;
    delete gPref;
    gPref = nullptr;
    delete gAppPrivacy;
    gAppPrivacy = nullptr;
}

bool TVorlaneE::Init()
{
    // True means only that the host may go on; the window opens later on the manager's thread.
    fCommMan->PostMessage(kMsgOpenMainWindow);
    return true;
}

void TVorlaneE::Cleanup()
{
    for (uint32 code : {kMsgCloseAbout, kMsgCloseFineTimeTag, kMsgCloseCommonPrefs,
             kMsgCloseMainWindow})
        fCommMan->PostMessage(code);
}

bool TVorlaneE::About(bool argument)
{
    if (!argument)
        fCommMan->PostMessage(kMsgOpenAbout);
    return true;
}

bool TVorlaneE::Prefs(bool argument)
{
    if (!argument)
        fCommMan->PostMessage(kMsgOpenPrefs);
    return true;
}

uint32 TVorlaneE::GetFlags()
{
    return 0;
}
