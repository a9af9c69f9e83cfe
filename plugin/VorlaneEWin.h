#pragma once

#include <memory>
#include <string>

#include <app/Messenger.h>

#include "framework/MRUF.h"
#include "framework/ui/TVLWin.h"

class BFilePanel;
class BMenu;
class BMenuBar;
class BMenuItem;
class TCommMan;
class TVorlaneESavePanel;
class TVorlaneEView;
class TWMFilter;

// The editor's document window: the menu bar above the editor view, which owns
// the document. The window passes document commands on to the view, marks the
// current mode in the Mode menu, relabels itself on a language change and
// records its frame, mode and panel folder in the exit state when it quits.
// Its open and save panels share one folder. It keeps the
// history of opened files in its File menu and follows the player's window at
// the offset the user gave it.
class TVorlaneEWin : public TTVLWin {
public:
    TVorlaneEWin(BRect frame, TCommMan* commMan);
    ~TVorlaneEWin() override;

    void MessageReceived(BMessage* message) override;
    void Quit() override;
    bool QuitRequested() override;
    void FrameMoved(BPoint position) override;
    void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces) override;

    TVorlaneEView* EditorView() const { return fEditorView; }

private:
    void CreateMenu();
    BMenu* CreateFileMenu(const std::string& format);
    BMenu* CreateEditMenu(const std::string& format);
    BMenu* CreateModeMenu(const std::string& format);
    BMenu* CreateToolMenu(const std::string& format);
    BMenu* CreateHelpMenu(const std::string& format);
    void DestroyMenu();
    int32 SetLabels();
    void UpdateModeComposRqtd(BMessage* message);
    void PassToView(BMessage* message);

    void GenerateMenuMRUF();
    void AddHistoryRqtd(BMessage* message);
    void RemoveHistoryRqtd(BMessage* message);
    void MItemDelAllMRUFClicked();

    void AttachToPlayerWindow();
    void DetachFromPlayerWindow();
    void UpdateWinPosDiffe();
    void OrbeatWindowMoved();
    void PrefStayOnTopChanged();

    // The open and save panels, made on first use and kept hidden between
    // uses; both start where the other one was left.
    void MItemOpenClicked();
    void MItemSaveAsClicked(BMessage* message);
    void Cancel(BMessage* message);
    void SetOpenPanelFolder();
    void SetSavePanelFolder();
    void SetFilePanelFolder(BFilePanel* source, BFilePanel* target);
    int32 SetOpenPanelLabel();
    int32 SetSavePanelLabel();
    void SetSavePanelFileName();
    // The folder a panel showed last, into the exit state.
    void StorePanelFolder();

    std::unique_ptr<BFilePanel> fOpenPanel;
    BMenu* fHistoryMenu = nullptr;
    BMenuBar* fMenuBar;
    BMenuItem* fTagInputExtItem = nullptr;
    BMenuItem* fTagInputStdItem = nullptr;
    BMenuItem* fFreeEditItem = nullptr;
    // This window's frame left-top minus the player window's.
    BPoint fOffsetToPlayer;
    std::unique_ptr<TVorlaneESavePanel> fSavePanel;
    TVorlaneEView* fEditorView;
    TCommMan* fCommMan;
    TMRUF fHistory;
    // The filter on the player's window, owned by that window while attached.
    TWMFilter* fPlayerFilter = nullptr;
    BMessenger fPlayerWindow;
    // The mode the editor view reported last.
    int32 fMode = 0;
};
