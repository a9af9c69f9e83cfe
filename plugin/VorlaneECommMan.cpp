#include "plugin/VorlaneECommMan.h"

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "framework/IAPItem.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "framework/NodeMonitorHandler.h"
#include "framework/ui/ShowDocument.h"
#include "framework/ui/Warning.h"
#include "plugin/core/AppPrivacy.h"
#include "plugin/core/CommonPrefs.h"
#include "plugin/core/EditorFile.h"
#include "plugin/core/ExitState.h"
#include "plugin/IAPFilter.h"
#include "plugin/core/Language.h"
#include "plugin/core/MessageCodes.h"
#include "plugin/core/Pref.h"
#include "plugin/VorlaneEWin.h"
#include "plugin/core/VorlaneShared.h"

namespace {

// The author's web page, shown by the Help menu.
constexpr const char* kAuthorWebPage = "https://example.org/tovali/";
// Dialogs opened beside the main window sit this far below its top.
constexpr float kBesideOffset = 20;

} // namespace

void appear(BWindow* window)
{
    if (!window->Lock())
        return;
    if (window->IsHidden())
        window->Show();
    else
        window->Activate(true);
    window->Unlock();
}

TVorlaneECommMan::TVorlaneECommMan()
    : TCommMan("VorlaneE Communication Manager", "VorlaneD Communication Manager"),
      fNodeMonitorHandler(new TNodeMonitorHandler(kMsgNodeLanguageChanged))
{
    AddHandler(fNodeMonitorHandler);
    set_node_monitor_language(vorlane_editor_fname(), fNodeMonitorHandler);
    if (be_app != nullptr && be_app->Lock()) {
        fIAPFilter = new TIAPFilter(BMessenger(this));
        be_app->AddCommonFilter(fIAPFilter);
        be_app->Unlock();
    }
}

TVorlaneECommMan::~TVorlaneECommMan()
{
    RemoveHandler(fNodeMonitorHandler);
    delete fNodeMonitorHandler;
}

void TVorlaneECommMan::DetachFromHost()
{
    CloseWindow(&fAboutWin);
    CloseWindow(&fFineTagWin);
    CloseMainWindow();
    if (fIAPFilter != nullptr && be_app != nullptr && be_app->Lock()) {
        if (be_app->RemoveCommonFilter(fIAPFilter))
            delete fIAPFilter;
        be_app->Unlock();
    }
    fIAPFilter = nullptr;
}

void TVorlaneECommMan::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgOpenMainWindow:
        OpenMainWindowRqtd();
        break;
    case B_REFS_RECEIVED:
        RefsReceived(message);
        break;
    case kMsgCloseMainWindow:
        CloseMainWindowRqtd();
        break;
    case kMsgMainWindowClosed:
        MainWindowClosed();
        break;
    case kMsgOpenAbout:
    case B_ABOUT_REQUESTED:
        PrepareOpenAboutWindowRqtd();
        break;
    case kMsgShowAbout:
        OpenAboutWindowRqtd(message);
        break;
    case kMsgCloseAbout:
        CloseAboutWindowRqtd();
        break;
    case kMsgOpenPrefs:
    case kMsgMenuPrefs:
        PrepareOpenPrefWindowRqtd();
        break;
    case kMsgFineTimeTag:
        MItemFineTimeTagClicked();
        break;
    case kMsgCloseFineTimeTag:
        CloseFineTimeTagWindowRqtd();
        break;
    case kMsgCommonPrefs:
        MItemTOVALICommonPrefClicked();
        break;
    case kMsgCloseCommonPrefs:
        CloseTOVALICommonPrefWindowRqtd();
        break;
    case kMsgHelp:
        MItemHelpClicked();
        break;
    case kMsgAuthorWeb:
        MItemAuthorWebClicked();
        break;
    case kMsgCommonPrefChanged:
        IAPChanged(message);
        break;
    case kMsgUserInfoChanged:
        ZenvioInfoChanged();
        break;
    case kMsgNodeLanguageChanged:
        NodeLanguageChanged();
        break;
    case kMsgLanguageChanged:
        gPref->Unarchive(*message);
        LanguageChanged();
        PassToMainWindow(message);
        break;
    case kMsgStayOnTopChanged:
    case kMsgStayOnTopChanged2:
    case kMsgToolBarChanged:
    case kMsgAppearanceChanged:
    case kMsgDefaultStatusBar:
    case kMsgStatusBarText:
        PrefNoticeReceived(message, true);
        break;
    case kMsgEncodingChanged:
    case kMsgCRTypeChanged:
    case kMsgRefreshIntervalChanged:
    case kMsgTimeOffsetChanged:
        PrefNoticeReceived(message, false);
        break;
    default:
        TCommMan::MessageReceived(message);
    }
}

BWindow* TVorlaneECommMan::NewMainWindow(BRect frame)
{
    return new TVorlaneEWin(frame, this);
}

BWindow* TVorlaneECommMan::NewAboutWindow(BRect, bool)
{
    return nullptr;
}

BWindow* TVorlaneECommMan::NewFineTimeTagWindow(BRect)
{
    return nullptr;
}

void TVorlaneECommMan::ShowPrefWindowError()
{
    tovali::show_warning(gLLT->Text("Alert_Caption"),
        std::string(gLLT->Text("Err_Cannot_Show_Pref_Win")) + "\n\n"
            + gLLT->Text("Hint_Need_VorlaneD"),
        gLLT->Text("Button_Understand"));
}

void TVorlaneECommMan::OpenMainWindowRqtd()
{
    OpenMainWindow();
}

void TVorlaneECommMan::OpenMainWindow()
{
    if (fMainWin == nullptr)
        fMainWin = NewMainWindow(gExitState->windowFrame);
    if (fMainWin == nullptr)
        return;
    appear(fMainWin);
    fMainWinMessenger = BMessenger(fMainWin);
    fMainWinThread = fMainWin->Thread();
}

void TVorlaneECommMan::CloseMainWindow()
{
    if (fMainWinMessenger.LockTarget()) {
        BLooper* window = nullptr;
        fMainWinMessenger.Target(&window);
        window->Quit();
    }
    status_t ignored;
    if (fMainWinThread >= 0)
        wait_for_thread(fMainWinThread, &ignored);
    fMainWinThread = -1;
    fMainWin = nullptr;
}

void TVorlaneECommMan::RefsReceived(BMessage* message)
{
    OpenMainWindow();
    PassToMainWindow(message);
}

void TVorlaneECommMan::CloseMainWindowRqtd()
{
    CloseWindow(&fMainWin);
}

void TVorlaneECommMan::MainWindowClosed()
{
    fMainWin = nullptr;
}

void TVorlaneECommMan::PrepareOpenAboutWindowRqtd()
{
    BMessage show(kMsgShowAbout);
    AddBesideFields(&show);
    PostMessage(&show);
}

void TVorlaneECommMan::OpenAboutWindowRqtd(BMessage* message)
{
    if (fAboutWin != nullptr) {
        appear(fAboutWin);
        return;
    }
    bool beside = false;
    BRect frame(0, 0, -1, -1);
    if (message->FindBool("BesideDlg", &beside) != B_OK)
        return;
    if (beside && message->FindRect("WinFrame", &frame) != B_OK)
        return;
    frame.top += kBesideOffset;
    fAboutWin = NewAboutWindow(frame, beside);
    if (fAboutWin != nullptr)
        appear(fAboutWin);
}

void TVorlaneECommMan::CloseAboutWindowRqtd()
{
    CloseWindow(&fAboutWin);
}

void TVorlaneECommMan::PrepareOpenPrefWindowRqtd()
{
    BMessage request(kMsgShowPrefWindow);
    AddBesideFields(&request);
    if (SendMessage(&request) != B_OK)
        ShowPrefWindowError();
}

void TVorlaneECommMan::MItemFineTimeTagClicked()
{
    if (fFineTagWin != nullptr) {
        appear(fFineTagWin);
        return;
    }
    BRect frame;
    if (!MainWindowFrame(&frame))
        return;
    frame.top += kBesideOffset;
    fFineTagWin = NewFineTimeTagWindow(frame);
    if (fFineTagWin != nullptr)
        appear(fFineTagWin);
}

void TVorlaneECommMan::CloseFineTimeTagWindowRqtd()
{
    CloseWindow(&fFineTagWin);
}

void TVorlaneECommMan::MItemTOVALICommonPrefClicked()
{
    // The common-preferences window is shown by the common-preferences manager
    // once that window is part of the plug-in.
}

void TVorlaneECommMan::CloseTOVALICommonPrefWindowRqtd()
{
    if (gIAP != nullptr)
        gIAP->CloseWindow(false);
}

void TVorlaneECommMan::MItemHelpClicked()
{
    show_help();
}

void TVorlaneECommMan::MItemAuthorWebClicked()
{
    tovali::show_url(kAuthorWebPage, gLLT->Text("Alert_Caption"), "ページを表示できません：\n");
}

void TVorlaneECommMan::IAPChanged(BMessage* message)
{
    if (gIAP != nullptr)
        gIAP->SetValue(*message);
    // The About and fine-time-tag windows relabel here once they are part of the
    // plug-in; a notice that names no item goes no further.
    if (!message->HasString(kIAPSrcItem))
        return;
    PassToMainWindow(message);
}

void TVorlaneECommMan::ZenvioInfoChanged()
{
}

void TVorlaneECommMan::NodeLanguageChanged()
{
    PostMessage(kMsgLanguageChanged);
}

void TVorlaneECommMan::LanguageChanged()
{
    if (!gAppPrivacy->ShouldBeLanguageChanged())
        return;
    std::string addOn = vorlane_editor_fname();
    load_language(addOn.c_str());
    set_node_monitor_language(addOn, fNodeMonitorHandler);
}

void TVorlaneECommMan::PrefNoticeReceived(BMessage* message, bool passOn)
{
    gPref->Unarchive(*message);
    if (passOn)
        PassToMainWindow(message);
}

void TVorlaneECommMan::PassToMainWindow(BMessage* message)
{
    if (fMainWin != nullptr)
        fMainWin->PostMessage(message);
}

void TVorlaneECommMan::AddBesideFields(BMessage* message) const
{
    BRect frame;
    bool beside = MainWindowFrame(&frame);
    message->AddBool("BesideDlg", beside);
    if (beside)
        message->AddRect("WinFrame", frame);
}

bool TVorlaneECommMan::MainWindowFrame(BRect* frame) const
{
    if (fMainWin == nullptr)
        return false;
    *frame = fMainWin->Frame();
    return true;
}
