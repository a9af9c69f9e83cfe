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
#include "plugin/WMFilter.h"
#include "core/VorlaneShared.h"
#include "plugin/MainToolBar.h"
#include "plugin/LyricsPreviewFeed.h"

namespace {

// Commands of the menus that the window handles itself; the document commands
// are the editor view's.
enum : uint32 {
    kMsgOpen = '_opn',
    kMsgDelAllHistory = '_dam',
};

constexpr float kMinSize = 100;
constexpr int32 kModeCount = 4;
constexpr float kMaxSize = 10000;
constexpr int32 kHistoryCount = 10;
constexpr const char* kHistoryFile = "VorlaneE_MRU.arc";
constexpr const char* kHistoryFolder = "VorlaneE";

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
    std::string fFormat;
};

std::string accelerator_format()
{
    std::string format;
    if (gIAP == nullptr || gIAP->GetString("AccKeyFormat", &format) != B_OK)
        return "";
    return format;
}

BMessage* mode_message(int32 mode)
{
    auto* message = new BMessage(kMsgSetMode);
    message->AddInt32("Mode", mode);
    return message;
}

BMessage* convert_message(bool standardToExtended)
{
    auto* message = new BMessage(kMsgConvertTags);
    message->AddBool("CvtTagS2E", standardToExtended);
    return message;
}

BMenuItem* item_to(BMenu* menu, BMenuItem* item, BHandler* target)
{
    menu->AddItem(item);
    if (target != nullptr)
        item->SetTarget(target);
    return item;
}

BMenu* new_menu(const std::string& label)
{
    return new BMenu(label.c_str(), B_ITEMS_IN_COLUMN);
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
    CreateMenu();
    CreateToolBar();
    SetToolTip();
    BEntry historyFile;
    if (history_entry(&historyFile))
        fHistory.Load(historyFile);
    // What saves killed midway left beside the recent files goes at start-up.
    for (int32 index = 0; index < fHistory.CountMRUFs(); index++)
        tovali::save_temporaries::remove_stale(fHistory.MRUFAt(index));
    GenerateMenuMRUF();
    // Ctrl+Shift+Z is Redo's own shortcut; Ctrl+Y is the other one users know.
    AddShortcut('Y', B_COMMAND_KEY, new BMessage(kMsgRedo), fEditorView);
    fEditorView->Document().AddClient(this);
    fPreviewFeed = std::make_unique<TLyricsPreviewFeed>(fEditorView, fCommMan);
    fEditorView->Document().AddClient(fPreviewFeed.get());
    JournalChanged();
    set_proper_feel(this);
    AttachToPlayerWindow();
    UpdateWinPosDiffe();
    SetSizeLimits(kMinSize, kMaxSize, kMinSize, kMaxSize);
}

TVorlaneEWin::~TVorlaneEWin()
{
    fEditorView->Document().RemoveClient(fPreviewFeed.get());
    fEditorView->Document().RemoveClient(this);
    DestroyMenu();
}

void TVorlaneEWin::JournalChanged()
{
    if (fUndoItem == nullptr)
        return;
    fUndoItem->SetEnabled(fEditorView->Document().CanUndo());
    fRedoItem->SetEnabled(fEditorView->Document().CanRedo());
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
    answer.AddBool(kResumedField, message->HasBool(kResumedField));
    if (fCommMan != nullptr)
        fCommMan->PostMessage(&answer);
    if (quit)
        Quit();
}

void TVorlaneEWin::TellChangesKept() const
{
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
    TTVLWin::Quit();
}

void TVorlaneEWin::PassToView(BMessage* message)
{
    PostMessage(message, fEditorView);
}

void TVorlaneEWin::SongTagsStateChanged(BMessage* message)
{
    if (message->FindBool("Enabled", &fSongTagsEnabled) != B_OK)
        return;
    if (fSaveToSongItem != nullptr)
        fSaveToSongItem->SetEnabled(fSongTagsEnabled);
}

void TVorlaneEWin::CreateMenu()
{
    std::string format = accelerator_format();
    fMenuBar->AddItem(CreateFileMenu(format));
    fMenuBar->AddItem(CreateEditMenu(format));
    fMenuBar->AddItem(CreateModeMenu(format));
    fMenuBar->AddItem(CreateToolMenu(format));
    fMenuBar->AddItem(CreateHelpMenu(format));
}

BMenu* TVorlaneEWin::CreateFileMenu(const std::string& format)
{
    Labeller label(format);
    BMenu* menu = new_menu(label("Menu_File", "F"));
    item_to(menu, new BMenuItem(label("MItem_New", "N").c_str(), new BMessage(kMsgNewLyrics), 'N'),
        fEditorView);
    menu->AddSeparatorItem();
    item_to(menu,
        new BMenuItem(label("MItem_Open_Cur", "L").c_str(), new BMessage(kMsgOpenCurLyrics), 'L'),
        fEditorView);
    fHistoryMenu = new_menu(label("Menu_Open", "O"));
    fHistoryMenu->AddSeparatorItem();
    BMenuItem* delAll = item_to(fHistoryMenu,
        new BMenuItem(label("MItem_Del_All_MRUF", "D").c_str(), new BMessage(kMsgDelAllHistory)),
        this);
    delAll->SetEnabled(false);
    auto* open = new BMenuItem(fHistoryMenu, new BMessage(kMsgOpen));
    open->SetShortcut('O', B_COMMAND_KEY);
    item_to(menu, open, this);
    menu->AddSeparatorItem();
    item_to(menu, new BMenuItem(label("MItem_Save", "S").c_str(), new BMessage(kMsgSave), 'S'),
        fEditorView);
    item_to(menu, new BMenuItem(label("MItem_Save_As", "A").c_str(), new BMessage(kMsgSaveAs), '2'),
        this);
    fSaveToSongItem = item_to(menu,
        new BMenuItem(label("MItem_Save_To_Song", "I").c_str(), new BMessage(kMsgSaveToSong)),
        fEditorView);
    fSaveToSongItem->SetEnabled(fSongTagsEnabled);
    menu->AddSeparatorItem();
    item_to(menu,
        new BMenuItem(label("MItem_Close", "W").c_str(), new BMessage(B_QUIT_REQUESTED), 'W'),
        this);
    return menu;
}

BMenu* TVorlaneEWin::CreateEditMenu(const std::string& format)
{
    Labeller label(format);
    BMenu* menu = new_menu(label("Menu_Edit", "E"));
    fUndoItem = item_to(menu,
        new BMenuItem(label("MItem_Undo", "U").c_str(), new BMessage(kMsgUndo), 'Z'), fEditorView);
    fRedoItem = item_to(menu, new BMenuItem(label("MItem_Redo", "R").c_str(), new BMessage(kMsgRedo)),
        fEditorView);
    fRedoItem->SetShortcut('Z', B_COMMAND_KEY | B_SHIFT_KEY);
    menu->AddSeparatorItem();
    item_to(menu,
        new BMenuItem(label("MItem_Fine_Time_Tag", "F").c_str(), new BMessage(kMsgFineTimeTag)),
        fCommMan);
    item_to(menu,
        new BMenuItem(label("MItem_Del_All_Time_Tag", "D").c_str(),
            new BMessage(kMsgDeleteAllTags)),
        fEditorView);
    menu->AddSeparatorItem();
    item_to(menu, new BMenuItem(label("MItem_Cvt_Tag_Std_To_Ext", "E").c_str(), convert_message(true)),
        fEditorView);
    item_to(menu,
        new BMenuItem(label("MItem_Cvt_Tag_Ext_To_Std", "S").c_str(), convert_message(false)),
        fEditorView);
    return menu;
}

BMenu* TVorlaneEWin::CreateModeMenu(const std::string& format)
{
    Labeller label(format);
    BMenu* menu = new_menu(label("Menu_Mode", "M"));
    BMenu* tagInput = new_menu(label("Menu_Tag_Input_Mode", "T"));
    fTagInputExtItem = new BMenuItem(label("MItem_Tag_Input_Ext_Mode", "T").c_str(),
        mode_message(kModeTagInputExt), 'T');
    fTagInputStdItem = new BMenuItem(label("MItem_Tag_Input_Std_Mode", "D").c_str(),
        mode_message(kModeTagInputStd), 'D');
    tagInput->AddItem(fTagInputExtItem);
    tagInput->AddItem(fTagInputStdItem);
    tagInput->SetTargetForItems(fEditorView);
    menu->AddItem(new BMenuItem(tagInput, mode_message(kModeTagInputExt)));
    fFreeEditItem = new BMenuItem(label("MItem_Free_Edit_Mode", "E").c_str(),
        mode_message(kModeFreeEdit), 'E');
    menu->AddItem(fFreeEditItem);
    fWordTimingItem = new BMenuItem(label("MItem_Word_Timing_Mode", "W").c_str(),
        mode_message(kModeWordTiming), 'K');
    menu->AddItem(fWordTimingItem);
    menu->SetTargetForItems(fEditorView);
    return menu;
}

BMenu* TVorlaneEWin::CreateToolMenu(const std::string& format)
{
    Labeller label(format);
    BMenu* menu = new_menu(label("Menu_Tool", "T"));
    item_to(menu,
        new BMenuItem(label("MItem_Preferences", "P").c_str(), new BMessage(kMsgMenuPrefs), 'P'),
        fCommMan);
    item_to(menu,
        new BMenuItem(label("MItem_TOVALI_Common_Preferences", "S").c_str(),
            new BMessage(kMsgCommonPrefs)),
        fCommMan);
    return menu;
}

BMenu* TVorlaneEWin::CreateHelpMenu(const std::string& format)
{
    Labeller label(format);
    BMenu* menu = new_menu(label("Menu_Help", "H"));
    menu->AddItem(new BMenuItem(label("MItem_Help", "H").c_str(), new BMessage(kMsgHelp)));
    menu->AddSeparatorItem();
    menu->AddItem(new BMenuItem(label("MItem_Author_Web", "J").c_str(), new BMessage(kMsgAuthorWeb)));
    menu->AddSeparatorItem();
    menu->AddItem(new BMenuItem(label("MItem_About", "A").c_str(), new BMessage(B_ABOUT_REQUESTED)));
    menu->SetTargetForItems(fCommMan);
    return menu;
}

void TVorlaneEWin::DestroyMenu()
{
    while (BMenu* menu = fMenuBar->SubmenuAt(0)) {
        fMenuBar->RemoveItem(menu);
        delete menu;
    }
    fHistoryMenu = nullptr;
    fTagInputExtItem = fTagInputStdItem = fFreeEditItem = fWordTimingItem = nullptr;
    fUndoItem = fRedoItem = nullptr;
    fSaveToSongItem = nullptr;
}

int32 TVorlaneEWin::SetLabels()
{
    // The new menus mark the mode the tool bar shows, which is the view's.
    const int32 mode = PushedMode();
    DestroyMenu();
    CreateMenu();
    MarkMode(mode);
    JournalChanged();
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
    BMenuItem* items[] = {fTagInputExtItem, fTagInputStdItem, fFreeEditItem, fWordTimingItem};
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

void TVorlaneEWin::CreateToolBar()
{
    add_main_tool_buttons(fToolBar, MainToolBarTargets{fEditorView, this, fCommMan});
    fFirstModeButton = fToolBar->FindItem(kFirstModeButton);
}

void TVorlaneEWin::SetToolTip()
{
    set_main_tool_tips(fToolBar);
}

void TVorlaneEWin::Show()
{
    TTVLWin::Show();
    UpdateToolBarCompos();
}

void TVorlaneEWin::UpdateToolBarCompos()
{
    BAutolock lock(this);
    float top = fMenuBar->Frame().bottom + 1;
    if (gPref->showToolBar) {
        if (fToolBar->IsHidden(fToolBar))
            fToolBar->Show();
        top = fToolBar->Frame().bottom + 1;
    } else if (!fToolBar->IsHidden(fToolBar)) {
        fToolBar->Hide();
    }
    fEditorView->MoveTo(0, top);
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
    fPlayerWindow = BMessenger(player);
    player->Unlock();
}

void TVorlaneEWin::DetachFromPlayerWindow()
{
    // The filter went with the player's window when that window is gone.
    if (fPlayerFilter != nullptr && fPlayerWindow.LockTarget()) {
        BLooper* player = nullptr;
        fPlayerWindow.Target(&player);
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
    fOffsetToPlayer = Frame().LeftTop() - player.LeftTop();
}

void TVorlaneEWin::FrameMoved(BPoint position)
{
    TTVLWin::FrameMoved(position);
    BPoint where;
    uint32 buttons = 0;
    fEditorView->GetMouse(&where, &buttons, true);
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
    fHistory.SetTgtMenu(fHistoryMenu);
    fHistory.GenerateMenu();
    if (BMenuItem* delAll = fHistoryMenu->FindItem(kMsgDelAllHistory))
        delAll->SetEnabled(fHistory.CountMRUFs() > 0);
    BEntry historyFile;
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
    if (chosen != 1)
        return;
    fHistory.ClearMRUF();
    GenerateMenuMRUF();
}
