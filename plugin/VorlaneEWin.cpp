/*
 * Builds the editor's main window from a menu bar, a tool bar and the editor view, and turns
 * queued messages into calls on them. The lyrics document calls back after journal changes, which
 * refreshes the menu commands, and a preview feed listens to the same document. Changes of
 * language or accelerator format throw the menus away and build them again, so state kept
 * elsewhere is put back on the new items. The window also remembers its offset to the player's
 * window and uses it to follow that window. Closing goes through the view's save question to Quit,
 * which notifies the communication manager and stores frame and mode before the window is
 * destroyed.
 */
#include "plugin/VorlaneEWin.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <cstdio>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Screen.h>
#include <storage/Entry.h>
#include <support/Autolock.h>
#include <tracker/FilePanel.h>

#include "editor/VorlaneEView.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "framework/SaveTemporaries.h"
#include "framework/TVLMix.h"
#include "framework/TVLString.h"
#include "framework/ui/Alerts.h"
#include "framework/ui/ToolBar.h"
#include "framework/ui/ToolButton.h"
#include "hostapi/GeneralPlugin.h"
#include "player/OrbeatLookup.h"
#include "core/AppConstants.h"
#include "core/CommMan.h"
#include "plugin/CustomPanel.h"
#include "core/CommonPrefs.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"
#include "plugin/EditorCommands.h"
#include "plugin/WMFilter.h"
#include "core/VorlaneShared.h"
#include "plugin/LyricsPreviewFeed.h"

namespace {

constexpr float kMinSize = 100;
// MarkMode indexes its array of four menu items with modes below this count, and PushedMode uses
// it as its upper bound, so the count, that array and the row of mode buttons must change
// together.
constexpr int32 kModeCount = 4;
constexpr float kMaxSize = 10000;
constexpr int32 kHistoryCount = 10;
constexpr const char* kHistoryFile = "VorlaneE_MRU.arc";
constexpr const char* kHistoryFolder = "VorlaneE";

// Loading and saving both find the recent-files list through this entry. On false the callers skip
// the file and carry on with the list in memory.
bool history_entry(BEntry* entry)
{
    return tovali::get_entry(kHistoryFile, entry, tovali::BASE_DIR_SETTINGS, kHistoryFolder);
}

// Labels of one build: every label merges the language text with its
// accelerator letter in the format read at the start of the build.
class Labeller {
public:
    explicit Labeller(const std::string& format) : fFormat(format) {}
    std::string operator()(const char* key, const char* accelerator) const
    {
        return tovali::merge_accelerator_key(fFormat, accelerator, gLLT->Text(key));
    }

private:
    // A copy, not a reference: the format comes in as a temporary from accelerator_format and is
    // needed at every later call.
    std::string fFormat;
};

// Without host preferences, or without the key in them, the result is an empty string. Callers
// pass that on unchecked to the menu build, the history and the alert buttons.
std::string accelerator_format()
{
    std::string format;
    if (gIAP == nullptr || gIAP->GetString("AccKeyFormat", &format) != B_OK)
        return "";
    return format;
}

} // namespace

TVorlaneEWin::TVorlaneEWin(BRect frame, TCommMan* commMan)
    : TTVLWin(frame, gAppName, B_DOCUMENT_WINDOW, B_ASYNCHRONOUS_CONTROLS),
      fMenuBar(new BMenuBar(BRect(0, 0, frame.Width(), 0), "MenuBar")),
      fEditorView(nullptr),
      fCommMan(commMan),
      fToolBar(nullptr)
{
    AddChild(fMenuBar);
    float barTop = fMenuBar->Frame().bottom + 1;
    fToolBar = new TToolBar(BRect(0, barTop, frame.Width(), barTop), "ToolBar",
        B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
    AddChild(fToolBar);
    BRect viewFrame = Bounds();
    viewFrame.top = fToolBar->Frame().bottom + 1;
    fEditorView = new TVorlaneEView(viewFrame);
    AddMainChild(fEditorView);
    fHistory.SetShowSC(true);
    fHistory.SetMaxMRUF(kHistoryCount);
    fHistory.SetTgtHandler(this);
    fHistory.SetSeparator(accelerator_format());
    // The menus must exist before MarkStripSettings and GenerateMenuMRUF, which use their items
    // without a null check. The editor view must exist before the menus, because Targets hands out
    // its pointer.
    CreateMenu();
    MarkStripSettings();
    CreateToolBar();
    SetToolTip();
    BEntry historyFile;
    if (history_entry(&historyFile))
        fHistory.Load(historyFile);
    // What saves killed midway left beside the recent files goes at start-up.
    for (int32 index = 0; index < fHistory.CountMRUFs(); index++)
        tovali::save_temporaries::remove_stale(fHistory.MRUFAt(index));
    // Must follow Load: this call also saves the list, so made earlier it would write a still
    // empty list over the stored one.
    GenerateMenuMRUF();
    add_command_shortcuts(this, Targets());
    fEditorView->Document().AddClient(this);
    fPreviewFeed = std::make_unique<TLyricsPreviewFeed>(fEditorView, fCommMan);
    fEditorView->Document().AddClient(fPreviewFeed.get());
    // Called by hand once, so that the undo, redo and player items have the right state before the
    // document reports its first change.
    JournalChanged();
    set_proper_feel(this);
    AttachToPlayerWindow();
    UpdateWinPosDiffe();
    SetSizeLimits(kMinSize, kMaxSize, kMinSize, kMaxSize);
}

TVorlaneEWin::~TVorlaneEWin()
{
    // The document holds plain pointers to both clients. They come off before the members are
    // destroyed, or a later notice would reach a feed or window already gone.
    fEditorView->Document().RemoveClient(fPreviewFeed.get());
    fEditorView->Document().RemoveClient(this);
    DestroyMenu();
}

void TVorlaneEWin::JournalChanged()
{
    UpdateCommands();
}

// Works out the state afresh from the document, the view and fSongTagsEnabled, so it may be called
// at any time once the menus exist. It has to run after a menu rebuild, since new items know
// nothing of the earlier state.
void TVorlaneEWin::UpdateCommands()
{
    const TLyricsDocument& document = fEditorView->Document();
    enable_menu_items(fMenus, [&](TCommandEnabled when) {
        switch (when) {
        case TCommandEnabled::kCanUndo:
            return document.CanUndo();
        case TCommandEnabled::kCanRedo:
            return document.CanRedo();
        case TCommandEnabled::kPlayerControls:
            return fEditorView->PlayerTakesControls();
        case TCommandEnabled::kSongTags:
            return fSongTagsEnabled;
        case TCommandEnabled::kAlways:
            break;
        }
        return true;
    });
}

TCommandTargets TVorlaneEWin::Targets()
{
    return TCommandTargets{fEditorView, this, fCommMan};
}

void TVorlaneEWin::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case B_REFS_RECEIVED:
    case 'SAVE':
    case kMsgDefaultStatusBar:
    case kMsgAppearanceChanged:
    case kMsgStatusBarText:
    case kMsgFineTimeTagInput:
        PassToView(message);
        break;
    case kMsgLanguageChanged:
        SetToolTip();
        SetLabels();
        PassToView(message);
        break;
    case kMsgToolBarChanged:
        UpdateToolBarCompos();
        break;
    case kMsgCommonPrefChanged:
        IAPChanged(message);
        break;
    case kMsgModeChanged:
        UpdateModeComposRqtd(message);
        break;
    case kMsgControlsChanged:
        UpdateCommands();
        break;
    case kMsgStripSettingsChanged:
        MarkStripSettings();
        break;
    case kMsgStayOnTopChanged:
    case kMsgStayOnTopChanged2:
        PrefStayOnTopChanged();
        break;
    case kMsgPlayerWindowMoved:
        OrbeatWindowMoved();
        break;
    case kMsgOpen:
        MItemOpenClicked();
        break;
    case kMsgSaveAs:
        MItemSaveAsClicked(message);
        break;
    case B_CANCEL:
        Cancel(message);
        break;
    case kMsgDelAllHistory:
        MItemDelAllMRUFClicked();
        break;
    case kMsgAddHistory:
        AddHistoryRqtd(message);
        // Runs even when the message carried no ref and AddHistoryRqtd returned early.
        fPreviewFeed->FileMayHaveChanged();
        break;
    case kMsgPreviewWanted:
        fPreviewFeed->SendWhole();
        break;
    case kMsgSongTagsState:
        SongTagsStateChanged(message);
        break;
    case kMsgRemoveHistory:
        RemoveHistoryRqtd(message);
        break;
    case kMsgHostQuitQuestion:
        HostQuitRqtd(message);
        break;
    default:
        TTVLWin::MessageReceived(message);
    }
}

bool TVorlaneEWin::QuitRequested()
{
    // The message given along lets a close that waited for a save be asked for again. Until then
    // false keeps the window open.
    return fEditorView->AskSave(BMessage(B_QUIT_REQUESTED), this);
}

// Yes saves first and answers that the host may not quit yet; once saved,
// the question comes back "Resumed", and this time the window closes and the
// host is asked to quit again. Cancel keeps both running; No closes the
// window without saving, as its close box would, and lets the host quit.
void TVorlaneEWin::HostQuitRqtd(BMessage* message)
{
    BMessage resume(kMsgHostQuitQuestion);
    resume.AddBool(kResumedField, true);
    bool quit = fEditorView->AskSave(resume, this);
    BMessage answer(kMsgHostQuitAnswer);
    answer.AddBool(kQuitAnswerField, quit);
    // HasBool tests that the field is there, not its value. A first question lacks it and is
    // answered with false; the question that returns after a save carries it and is answered with
    // true.
    answer.AddBool(kResumedField, message->HasBool(kResumedField));
    if (fCommMan != nullptr)
        fCommMan->PostMessage(&answer);
    // Comes after the answer is posted, because Quit destroys the window. Nothing below may touch
    // a member.
    if (quit)
        Quit();
}

void TVorlaneEWin::TellChangesKept() const
{
    // Speaks up only when there is no valid screen and the text is modified. With a screen the
    // user could be asked, so the line on stderr is not needed.
    if (BScreen().IsValid() || !fEditorView->CurrentEditView()->IsModified())
        return;
    TLyricsInfo document = fEditorView->CurrentLyricsInfo();
    std::string name = document.ref.name != nullptr
        ? std::string("\"") + document.ref.name + "\""
        : gLLT->Text("New_Lyrics");
    fprintf(stderr, "%s: %s%s\n", gAppName, name.c_str(), gLLT->Text("Msg_Unsaved_Kept"));
}

void TVorlaneEWin::Quit()
{
    fPreviewFeed->End();
    TellChangesKept();
    if (fCommMan != nullptr)
        fCommMan->PostMessage(kMsgMainWindowClosed);
    gExitState->windowFrame = Frame();
    gExitState->mode = PushedMode();
    StorePanelFolder();
    DetachFromPlayerWindow();
    // Last, because it destroys the window: the frame, the pushed mode, the panel folder and the
    // filter in the player's window are all dealt with while the members still exist.
    TTVLWin::Quit();
}

void TVorlaneEWin::PassToView(BMessage* message)
{
    // Queues a copy for the view, which handles it after the window's current message is done. The
    // view must be attached to this window for the post to succeed.
    PostMessage(message, fEditorView);
}

void TVorlaneEWin::SongTagsStateChanged(BMessage* message)
{
    if (message->FindBool("Enabled", &fSongTagsEnabled) != B_OK)
        return;
    UpdateCommands();
}

void TVorlaneEWin::CreateMenu()
{
    fMenus = build_menus(fMenuBar, accelerator_format(), Targets());
}

void TVorlaneEWin::DestroyMenu()
{
    // Removing a menu moves the others up, so index 0 is asked for again and again: with three
    // menus the loop runs three times and ends on null.
    while (BMenu* menu = fMenuBar->SubmenuAt(0)) {
        fMenuBar->RemoveItem(menu);
        delete menu;
    }
    // Drops the pointers to the deleted items. Nothing may look up an item until CreateMenu has
    // filled this again.
    fMenus = TBuiltMenus();
}

// Labels change by building the menus anew, so marks, enabled states and recent files are lost
// with the old items and restored step by step here. Whatever new state a menu item gains needs
// its own step.
int32 TVorlaneEWin::SetLabels()
{
    // The new menus mark the mode the tool bar shows, which is the view's.
    const int32 mode = PushedMode();
    DestroyMenu();
    CreateMenu();
    MarkMode(mode);
    MarkStripSettings();
    UpdateCommands();
    GenerateMenuMRUF();
    SetOpenPanelLabel();
    SetSavePanelLabel();
    return 0;
}

void TVorlaneEWin::UpdateModeComposRqtd(BMessage* message)
{
    int32 mode = 0;
    if (message->FindInt32("Mode", &mode) == B_OK)
        MarkMode(mode);
}

void TVorlaneEWin::MarkMode(int32 mode)
{
    // The position in this array is the mode number and must match the order of the tool bar's
    // mode buttons. Mode 2 marks kFreeEdit and pushes the button two places after
    // fFirstModeButton.
    BMenuItem* items[] = {fMenus.Item(TCommandId::kTagInputExt),
        fMenus.Item(TCommandId::kTagInputStd), fMenus.Item(TCommandId::kFreeEdit),
        fMenus.Item(TCommandId::kWordTiming)};
    for (BMenuItem* item : items)
        item->SetMarked(false);
    // A mode outside the four marks and pushes nothing: the buttons beyond the
    // mode group are not modes.
    if (mode < 0 || mode >= kModeCount)
        return;
    items[mode]->SetMarked(true);
    if (TToolButton* button = fToolBar->ItemAt(fToolBar->IndexOf(fFirstModeButton) + mode))
        button->SetValue(1);
}

void TVorlaneEWin::MarkStripSettings()
{
    fMenus.Item(TCommandId::kShowStrip)->SetMarked(gExitState->showStrip);
    fMenus.Item(TCommandId::kSnapToOnsets)->SetMarked(gExitState->snapToOnsets);
    // The mark goes to the command whose value equals the stored snap window. If the stored value
    // matches none of the four, none is marked.
    for (TCommandId id : {TCommandId::kSnapWindow30, TCommandId::kSnapWindow60,
             TCommandId::kSnapWindow120, TCommandId::kSnapWindow250})
        fMenus.Item(id)->SetMarked(editor_command(id).value == gExitState->snapWindow);
}

void TVorlaneEWin::CreateToolBar()
{
    add_tool_buttons(fToolBar, Targets());
    // Looked up once the buttons are in place. MarkMode and PushedMode count modes from this
    // button, not from the start of the tool bar.
    fFirstModeButton = fToolBar->FindItem(first_mode_button());
}

void TVorlaneEWin::SetToolTip()
{
    set_tool_tips(fToolBar);
}

void TVorlaneEWin::Show()
{
    TTVLWin::Show();
    UpdateToolBarCompos();
}

void TVorlaneEWin::UpdateToolBarCompos()
{
    // Show may be called from another thread than the window's. The looper lock nests, so calls
    // from MessageReceived are fine too.
    BAutolock lock(this);
    float top = fMenuBar->Frame().bottom + 1;
    if (gPref->showToolBar) {
        // Passing the view itself asks about its own hidden state, not that of its parents or the
        // window. Hide and Show calls nest, so the test keeps them balanced when this method runs
        // repeatedly.
        if (fToolBar->IsHidden(fToolBar))
            fToolBar->Show();
        top = fToolBar->Frame().bottom + 1;
    } else if (!fToolBar->IsHidden(fToolBar)) {
        fToolBar->Hide();
    }
    fEditorView->MoveTo(0, top);
    // Sizes are coordinate differences: with a bounds bottom of 399 and a top of 50 the height is
    // 349, which puts the view's bottom edge at 399 again.
    fEditorView->ResizeTo(Bounds().right, Bounds().bottom - top);
    bool flat = false;
    if (gIAP != nullptr && gIAP->GetBool("FlatToolBar", &flat) == B_OK)
        fToolBar->SetFlat(flat);
}

void TVorlaneEWin::IAPChanged(BMessage* message)
{
    const char* item = nullptr;
    if (message->FindString(kIAPSrcItem, &item) != B_OK)
        return;
    std::string name = item;
    if (name == "AccKeyFormat") {
        // Set before SetLabels, which regenerates the history menu and should find the new format
        // there.
        fHistory.SetSeparator(accelerator_format());
        SetLabels();
    } else if (name == "FlatToolBar") {
        UpdateToolBarCompos();
    }
}

int32 TVorlaneEWin::PushedMode() const
{
    int32 first = fToolBar->IndexOf(fFirstModeButton);
    TToolButton* pushed = fToolBar->FindPushed(first);
    // With the first mode button at index 5, a pushed button at 7 gives mode 2. One at 11 gives 6,
    // which is outside the group and becomes 0, as does no pushed button.
    int32 mode = pushed == nullptr || first < 0 ? 0 : fToolBar->IndexOf(pushed) - first;
    return mode >= 0 && mode < kModeCount ? mode : 0;
}

void TVorlaneEWin::AttachToPlayerWindow()
{
    BWindow* player = nullptr;
    if (get_orbeat_window(&player) != B_OK || !player->Lock())
        return;
    fPlayerFilter = new TWMFilter(BMessenger(this));
    player->AddCommonFilter(fPlayerFilter);
    // Kept as a messenger, since the player's window may close first and a stored pointer would
    // then dangle. The lock held here keeps the window alive while the filter and messenger are
    // set up.
    fPlayerWindow = BMessenger(player);
    player->Unlock();
}

void TVorlaneEWin::DetachFromPlayerWindow()
{
    // The filter went with the player's window when that window is gone.
    if (fPlayerFilter != nullptr && fPlayerWindow.LockTarget()) {
        BLooper* player = nullptr;
        fPlayerWindow.Target(&player);
        // Once removed, the filter is no longer owned by the player's looper and has to be deleted
        // here. Removal needs that looper's lock, which LockTarget took.
        if (player->RemoveCommonFilter(fPlayerFilter))
            delete fPlayerFilter;
        player->Unlock();
    }
    fPlayerFilter = nullptr;
}

void TVorlaneEWin::UpdateWinPosDiffe()
{
    BRect player;
    if (get_orbeat_win_frame(&player) != B_OK)
        return;
    // With the editor at (500, 120) and the player at (400, 100) the offset is (100, 20). If the
    // player then moves to (300, 200), OrbeatWindowMoved aims for (400, 220).
    fOffsetToPlayer = Frame().LeftTop() - player.LeftTop();
}

void TVorlaneEWin::FrameMoved(BPoint position)
{
    TTVLWin::FrameMoved(position);
    BPoint where;
    uint32 buttons = 0;
    fEditorView->GetMouse(&where, &buttons, true);
    // A held mouse button is taken as the sign of a drag. A move with no button down keeps the old
    // offset.
    if (buttons != 0)
        UpdateWinPosDiffe();
}

void TVorlaneEWin::WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces)
{
    TTVLWin::WorkspacesChanged(oldWorkspaces, newWorkspaces);
    UpdateWinPosDiffe();
}

void TVorlaneEWin::OrbeatWindowMoved()
{
    BWindow* player = nullptr;
    BRect frame;
    // The pointer serves the workspace comparison, the frame the new position. The editor follows
    // only when both windows have the same workspace mask.
    if (get_orbeat_window(&player) != B_OK || get_orbeat_win_frame(&frame) != B_OK)
        return;
    // Following the player never takes the editor off the screen.
    if (player->Workspaces() == Workspaces())
        SetPos(true, frame.LeftTop() + fOffsetToPlayer);
}

void TVorlaneEWin::PrefStayOnTopChanged()
{
    if (!IsMinimized())
        set_proper_feel(this);
}

void TVorlaneEWin::GenerateMenuMRUF()
{
    // Set on every call, because a rebuild of the menus replaces the history menu and deletes the
    // old one.
    fHistory.SetTgtMenu(fMenus.history);
    fHistory.GenerateMenu();
    if (BMenuItem* delAll = fMenus.history->FindItem(kMsgDelAllHistory))
        delAll->SetEnabled(fHistory.CountMRUFs() > 0);
    BEntry historyFile;
    // Saving here keeps the file in step with each addition, removal and clearing, as all of them
    // end in this method.
    if (history_entry(&historyFile))
        fHistory.Save(historyFile);
}

void TVorlaneEWin::AddHistoryRqtd(BMessage* message)
{
    entry_ref ref;
    if (message->FindRef("refs", &ref) != B_OK)
        return;
    const std::string path = tovali::path_for_ref(ref);
    // A file just opened or saved leaves no temporaries of killed saves behind.
    tovali::save_temporaries::remove_stale(path);
    fHistory.AddMRUF(path.c_str());
    GenerateMenuMRUF();
}

void TVorlaneEWin::RemoveHistoryRqtd(BMessage* message)
{
    entry_ref ref;
    if (message->FindRef("refs", &ref) != B_OK)
        return;
    fHistory.RemoveMRUF(tovali::path_for_ref(ref).c_str());
    GenerateMenuMRUF();
}

void TVorlaneEWin::MItemDelAllMRUFClicked()
{
    std::string text = std::string(gLLT->Text("Ask_Del_All_MRUF")) + "\n\n"
        + gLLT->Text("Hint_Del_One_MRUF");
    Labeller label(accelerator_format());
    int32 chosen = tovali::show_alert(gLLT->Text("Alert_Caption"), text.c_str(),
        label("Button_No", "N").c_str(), label("Button_Del_All", "A").c_str(), nullptr, -1,
        B_INFO_ALERT);
    // Buttons count from 0, so 1 is the delete button. Any other result leaves the list as it is.
    if (chosen != 1)
        return;
    fHistory.ClearMRUF();
    GenerateMenuMRUF();
}
