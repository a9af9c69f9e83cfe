#pragma once

#include <string>

#include "framework/ui/TVLWin.h"

class BMenu;
class BMenuBar;
class BMenuItem;
class TCommMan;
class TVorlaneEView;

// The editor's document window: the menu bar above the editor view, which owns
// the document. The window passes document commands on to the view, marks the
// current mode in the Mode menu, relabels itself on a language change and
// records its frame and mode in the exit state when it quits.
class TVorlaneEWin : public TTVLWin {
public:
    TVorlaneEWin(BRect frame, TCommMan* commMan);
    ~TVorlaneEWin() override;

    void MessageReceived(BMessage* message) override;
    void Quit() override;
    bool QuitRequested() override;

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

    BMenu* fHistoryMenu = nullptr;
    BMenuBar* fMenuBar;
    BMenuItem* fTagInputExtItem = nullptr;
    BMenuItem* fTagInputStdItem = nullptr;
    BMenuItem* fFreeEditItem = nullptr;
    TVorlaneEView* fEditorView;
    TCommMan* fCommMan;
    // The mode the editor view reported last.
    int32 fMode = 0;
};
