#pragma once

#include <memory>
#include <string>

#include <app/Messenger.h>

#include "editor/LyricsDocumentClient.h"
#include "framework/MRUF.h"
#include "framework/ui/TVLWin.h"
#include "plugin/EditorCommands.h"

class BFilePanel;
class BMenu;
class BMenuBar;
class BMenuItem;
class TCommMan;
class TLyricsPreviewFeed;
class TToolBar;
class TToolButton;
class TVorlaneESavePanel;
class TVorlaneEView;
class TWMFilter;

// The editor's document window: the menu bar and the tool bar above the editor
// view, which owns the document. The window passes document commands on to the
// view, marks the current mode in the Mode menu and the tool bar, relabels
// itself on a language or accelerator-format change, asks about unsaved changes
// before it closes and records its frame, mode and panel folder in the exit
// state when it quits. Its open and save panels share one folder. It keeps the
// history of opened files in its File menu and follows the player's window at
// the offset the user gave it.
class TVorlaneEWin : public TTVLWin, public TLyricsDocumentClient {
public:
    TVorlaneEWin(BRect frame, TCommMan* commMan);
    ~TVorlaneEWin() override;

    void MessageReceived(BMessage* message) override;
    void Quit() override;
    bool QuitRequested() override;
    void FrameMoved(BPoint position) override;
    void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces) override;
    void Show() override;

    TVorlaneEView* EditorView() const { return fEditorView; }

    // Greys Undo and Redo when the document has nothing for them.
    void JournalChanged() override;

private:
    void CreateMenu();
    // Greys the items of the commands that cannot be chosen now: Undo and
    // Redo by the document, the Playback menu by the player.
    void UpdateCommands();
    TCommandTargets Targets();
    void DestroyMenu();
    int32 SetLabels();
    void UpdateModeComposRqtd(BMessage* message);
    // Marks the mode in the menu and pushes it in the tool bar.
    void MarkMode(int32 mode);
    // Marks whether the strip shows, whether stamps snap and how far.
    void MarkStripSettings();
    void PassToView(BMessage* message);
    void SongTagsStateChanged(BMessage* message);
    // The host's question before it quits, asked as the close box asks.
    void HostQuitRqtd(BMessage* message);
    // With the display gone the user can no longer be asked: says on
    // standard error that the changes wait for the next start.
    void TellChangesKept() const;

    void CreateToolBar();
    void SetToolTip();
    // Shows or hides the tool bar by the preference, lays the editor view out
    // below what shows, and draws the bar flat by the common preference.
    void UpdateToolBarCompos();
    void IAPChanged(BMessage* message);
    // The mode of the pushed mode button; 0 when none is pushed.
    int32 PushedMode() const;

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
    BMenuBar* fMenuBar;
    // The items of the menu bar, rebuilt with it.
    TBuiltMenus fMenus;
    // Whether the playing song can take the document into its tags, as the
    // editor view last said; rebuilt menus show it again.
    bool fSongTagsEnabled = false;
    std::unique_ptr<TLyricsPreviewFeed> fPreviewFeed;
    // This window's frame left-top minus the player window's.
    BPoint fOffsetToPlayer;
    std::unique_ptr<TVorlaneESavePanel> fSavePanel;
    TVorlaneEView* fEditorView;
    TCommMan* fCommMan;
    TMRUF fHistory;
    // The filter on the player's window, owned by that window while attached.
    TWMFilter* fPlayerFilter = nullptr;
    BMessenger fPlayerWindow;
    TToolBar* fToolBar;
    TToolButton* fFirstModeButton = nullptr;
};
