#include "plugin/VorlaneECommMan.h"

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <app/MessageRunner.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <support/OS.h>
#include <tracker/FilePanel.h>

#include "editor/VorlaneEView.h"
#include "framework/IAPItem.h"
#include "framework/ui/IAPWin.h"
#include "framework/ui/ToolTip.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "framework/NodeMonitorHandler.h"
#include "framework/TVLString.h"
#include "framework/ui/Alerts.h"
#include "framework/ui/ShowDocument.h"
#include "framework/ui/SimpleAboutView.h"
#include "framework/ui/SimpleInputWin.h"
#include "framework/ui/TVLAboutWin.h"
#include "hostapi/GeneralPlugin.h"
#include "lyrics/LyricsName.h"
#include "player/OrbeatFE_Receiver.h"
#include "player/Orbeat_FrontEnd.h"
#include "core/AppConstants.h"
#include "core/AppPrivacy.h"
#include "core/CommonPrefs.h"
#include "core/EditorFile.h"
#include "core/ExitState.h"
#include "plugin/IAPFilter.h"
#include "plugin/TapTestWin.h"
#include "core/Language.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"
#include "plugin/VorlaneEWin.h"
#include "plugin/VorlaneInfoView.h"
#include "core/VorlaneShared.h"

namespace {

// The author's web page, shown by the Help menu.
constexpr const char* kAuthorWebPage = "https://example.org/tovali/";
// Dialogs opened beside the main window sit this far below its top.
constexpr float kBesideOffset = 20;
// The player client of a first main window tells when it knows the song now
// playing; a song still unknown this long after the window opened is not
// waited for.
constexpr uint32 kMsgPlayingSongKnown = 'Fopl';
constexpr uint32 kMsgPlayingSongWaited = 'Fops';
constexpr bigtime_t kPlayingSongWait = 5000000;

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
    // The language was read before this manager could watch it; an edit made in
    // between brought no notice, so it is looked for once the watch is set.
    if (gAppPrivacy->ShouldBeLanguageChanged())
        PostMessage(kMsgLanguageChanged);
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
    CloseWindow(&fTapWin);
    CloseMainWindow();
    AnswerHostQuestion(true);
    // The common-preferences window this add-on made and the tips of its
    // tool bar are drawn by its code.
    tovali::close_own_iap_window();
    TToolTip::CloseAllToolTipWindows();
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
    case kMsgPlayingSongKnown:
        PlayingSongKnown(message);
        break;
    case kMsgPlayingSongWaited:
        fPlayingSongWait.reset();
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
    case kMsgPreviewLines:
    case kMsgPreviewEnded:
        // From the main window, on to the Displayer when there is one.
        SendMessage(message);
        break;
    case kMsgPreviewWanted:
        if (fMainWin != nullptr)
            fMainWin->PostMessage(kMsgPreviewWanted);
        break;
    case kMsgCommManConnect:
        TCommMan::MessageReceived(message);
        // A Displayer that came after the editor learns what it has open.
        if (fMainWin != nullptr)
            fMainWin->PostMessage(kMsgPreviewWanted);
        break;
    case kPluginQuitRequested:
        HostQuitRequested(message);
        break;
    case kMsgHostQuitAnswer:
        HostQuitAnswered(message);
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
    case kMsgTapTest:
        MItemTapTestClicked();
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

BWindow* TVorlaneECommMan::NewAboutWindow(BRect frame, bool besideDialog)
{
    auto* info = new TVorlaneInfoView(BRect(0, 0, 1, 1), vorlane_editor_fname());
    auto* window = new TTVLAboutWin(frame, new TSimpleAboutView(frame, info));
    window->SetPos(besideDialog, frame.LeftTop());
    SetAboutAppInfo(window);
    window->SetIAPRef(gIAP);
    window->SetLLTRef(gLLT);
    return window;
}

TTVLAboutWin* TVorlaneECommMan::OpenAboutWin() const
{
    return dynamic_cast<TTVLAboutWin*>(fAboutWin);
}

void TVorlaneECommMan::SetAboutAppInfo(TTVLAboutWin* window)
{
    std::string author = std::string(gCrightPrfx) + gLLT->Text("App_Author");
    window->SetAppInfo(gAppName, gAppVer, author.c_str());
}

BWindow* TVorlaneECommMan::NewFineTimeTagWindow(BRect frame)
{
    auto* window = new TSimpleInputWin(frame, "");
    window->SetPos(true, frame.LeftTop());
    window->SetMessage(new BMessage(kMsgFineTimeTagInput));
    return window;
}

void TVorlaneECommMan::ShowPrefWindowError()
{
    std::string format;
    if (gIAP != nullptr)
        gIAP->GetString("AccKeyFormat", &format);
    std::string label = tovali::merge_accelerator_key(format, "U", gLLT->Text("Button_Understand"));
    std::string text = std::string(gLLT->Text("Err_Cannot_Show_Pref_Win")) + "\n\n"
        + gLLT->Text("Hint_Need_VorlaneD");
    tovali::show_msg(gLLT->Text("Alert_Caption"), text.c_str(), label.c_str(), B_WARNING_ALERT);
}

void TVorlaneECommMan::OpenMainWindowRqtd()
{
    OpenMainWindow();
}

void TVorlaneECommMan::OpenMainWindow()
{
    if (fMainWin == nullptr) {
        // A window that closed itself may still be going away on its thread:
        // the new one is made once the old one has gone.
        WaitForMainWindowThread();
        fMainWin = NewMainWindow(gExitState->windowFrame);
        // A new window offers the unsaved changes an editor left, once shown.
        if (auto* window = dynamic_cast<TVorlaneEWin*>(fMainWin))
            window->PostMessage(kMsgOfferRecovery, window->EditorView());
    }
    if (fMainWin == nullptr)
        return;
    appear(fMainWin);
    fMainWinMessenger = BMessenger(fMainWin);
    fMainWinThread = fMainWin->Thread();
    if (fOpenPlayingLyrics)
        WaitForPlayingSong();
}

void TVorlaneECommMan::CloseMainWindow()
{
    if (fMainWinMessenger.LockTarget()) {
        BLooper* window = nullptr;
        fMainWinMessenger.Target(&window);
        window->Quit();
    }
    WaitForMainWindowThread();
    fMainWin = nullptr;
}

void TVorlaneECommMan::WaitForMainWindowThread()
{
    status_t ignored;
    if (fMainWinThread >= 0)
        wait_for_thread(fMainWinThread, &ignored);
    fMainWinThread = -1;
}

// The player client of the new window learns the song now playing from its
// first exchanges with the player, and tells this looper as soon as it does;
// the window is then asked to open that song's lyrics. The view is reached
// through a messenger, which finds out when the window has gone meanwhile.
void TVorlaneECommMan::WaitForPlayingSong()
{
    fOpenPlayingLyrics = false;
    auto* window = dynamic_cast<TVorlaneEWin*>(fMainWin);
    if (window == nullptr || !window->Lock())
        return;
    TVorlaneEView* view = window->EditorView();
    fPlayingSongView = BMessenger(view, window);
    BMessage waited(kMsgPlayingSongWaited);
    fPlayingSongWait = std::make_unique<BMessageRunner>(BMessenger(this), &waited, kPlayingSongWait, 1);
    view->PlayerClient().Receiver()->NotifySongKnown(BMessenger(this), kMsgPlayingSongKnown);
    window->Unlock();
}

void TVorlaneECommMan::PlayingSongKnown(BMessage* message)
{
    // A notice after the wait has ended is too late.
    if (fPlayingSongWait == nullptr)
        return;
    fPlayingSongWait.reset();
    const char* song = nullptr;
    // A song without lyrics beside it leaves the new document as it is,
    // rather than greeting the user with the question whether to create them.
    if (message->FindString("path", &song) != B_OK || *song == '\0'
        || !BEntry(lyrics_fname(song).c_str()).Exists() || !fPlayingSongView.LockTarget())
        return;
    BLooper* window = nullptr;
    auto* view = dynamic_cast<TVorlaneEView*>(fPlayingSongView.Target(&window));
    // A document the user has opened or begun meanwhile is theirs to keep.
    if (view != nullptr && view->CurrentLyricsInfo().ref.name == nullptr
        && !view->CurrentEditView()->IsModified())
        window->PostMessage(kMsgOpenCurLyrics, view);
    window->Unlock();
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
    // A window that went before it answered leaves nothing to ask about.
    AnswerHostQuestion(true);
}

void TVorlaneECommMan::HostQuitRequested(BMessage* message)
{
    message->FindMessenger(kQuitHostField, &fHost);
    if (fMainWin == nullptr || fHostQuestion != nullptr) {
        // Without a window nothing is unsaved; a second question while the
        // first is open waits for no second answer.
        BMessage answer(B_REPLY);
        answer.AddBool(kQuitAnswerField, fMainWin == nullptr);
        message->SendReply(&answer);
        return;
    }
    fHostQuestion.reset(DetachCurrentMessage());
    // A window already going cannot take it; it leaves nothing unsaved.
    if (fMainWin->PostMessage(kMsgHostQuitQuestion) != B_OK)
        AnswerHostQuestion(true);
}

void TVorlaneECommMan::HostQuitAnswered(BMessage* message)
{
    bool quit = false;
    bool resumed = false;
    message->FindBool(kQuitAnswerField, &quit);
    message->FindBool(kResumedField, &resumed);
    if (fHostQuestion != nullptr)
        AnswerHostQuestion(quit);
    else if (resumed && quit)
        fHost.SendMessage(kHostQuitRequested);
}

void TVorlaneECommMan::AnswerHostQuestion(bool quit)
{
    if (fHostQuestion == nullptr)
        return;
    BMessage answer(B_REPLY);
    answer.AddBool(kQuitAnswerField, quit);
    fHostQuestion->SendReply(&answer);
    fHostQuestion.reset();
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
        AppearFineTagWin();
        return;
    }
    BRect frame;
    if (!MainWindowFrame(&frame))
        return;
    frame.top += kBesideOffset;
    fFineTagWin = NewFineTimeTagWindow(frame);
    if (fFineTagWin == nullptr)
        return;
    SetFineTagWinLabel();
    AppearFineTagWin();
}

void TVorlaneECommMan::AppearFineTagWin()
{
    auto* dialog = dynamic_cast<TSimpleInputWin*>(fFineTagWin);
    if (dialog == nullptr) {
        appear(fFineTagWin);
        return;
    }
    // The main window may have been closed and opened anew since the dialog
    // was made: the amount goes to the one open now.
    if (dialog->Lock()) {
        dialog->SetTarget(fMainWin);
        dialog->Unlock();
    }
    dialog->Appear();
}

void TVorlaneECommMan::SetFineTagWinLabel()
{
    auto* dialog = dynamic_cast<TSimpleInputWin*>(fFineTagWin);
    if (dialog == nullptr)
        return;
    std::string format;
    if (gIAP != nullptr)
        gIAP->GetString("AccKeyFormat", &format);
    if (dialog->Lock()) {
        dialog->SetTitle(gLLT->Text("Fine_Tag_Win_Title"));
        dialog->Unlock();
    }
    dialog->SetDataLabel(
        tovali::merge_accelerator_key(format, "D", gLLT->Text("StrView_Delta_Time")).c_str());
    dialog->SetButtonLabel(B_CANCEL_BUTTON, gLLT->Text("Button_Cancel"));
    dialog->SetButtonLabel(B_DEFAULT_BUTTON,
        tovali::merge_accelerator_key(format, "G", gLLT->Text("Button_Go")).c_str());
}

void TVorlaneECommMan::CloseFineTimeTagWindowRqtd()
{
    CloseWindow(&fFineTagWin);
}

void TVorlaneECommMan::MItemTapTestClicked()
{
    if (fTapWin == nullptr) {
        BRect frame;
        if (!MainWindowFrame(&frame))
            return;
        frame.top += kBesideOffset;
        auto* window = new TTapTestWin(frame);
        window->SetPos(true, frame.LeftTop());
        fTapWin = window;
    }
    // Each showing starts a new test.
    static_cast<TTapTestWin*>(fTapWin)->Appear();
}

void TVorlaneECommMan::MItemTOVALICommonPrefClicked()
{
    BRect frame;
    if (gIAP == nullptr || !MainWindowFrame(&frame))
        return;
    frame.top += kBesideOffset;
    gIAP->ShowWindow(frame);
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
    // A notice that names no item goes no further.
    const char* item = nullptr;
    if (message->FindString(kIAPSrcItem, &item) != B_OK)
        return;
    std::string changed = item;
    if (changed == "AccKeyFormat")
        SetFineTagWinLabel();
    if (changed == "ZenvioUserName" || changed == "ZenvioUserNumber") {
        if (TTVLAboutWin* about = OpenAboutWin())
            about->SetIAPRef(gIAP);
    }
    PassToMainWindow(message);
}

void TVorlaneECommMan::ZenvioInfoChanged()
{
    if (TTVLAboutWin* about = OpenAboutWin())
        about->Update();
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
    // Watched before it is read, so that a change made while it is read still
    // brings a notice.
    set_node_monitor_language(addOn, fNodeMonitorHandler);
    // The main window may still be relabelling itself after an earlier change.
    load_language(addOn.c_str(), fMainWin);
    SetFineTagWinLabel();
    if (TTVLAboutWin* about = OpenAboutWin()) {
        SetAboutAppInfo(about);
        about->SetLLTRef(gLLT);
    }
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
