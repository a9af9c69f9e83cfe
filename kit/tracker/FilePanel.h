#pragma once

#include <memory>
#include <sys/stat.h>
#include <app/Messenger.h>
#include <storage/EntryRef.h>
#include <storage/StorageDefs.h>

class BEntry;
class BDirectory;
class BMessage;
class BNode;
class BWindow;

namespace kit {
class FilePanelWindow;
}

enum file_panel_mode {
    B_OPEN_PANEL,
    B_SAVE_PANEL,
};

enum file_panel_button {
    B_CANCEL_BUTTON,
    B_DEFAULT_BUTTON,
};

// Decides which entries a panel lists besides its folders.
class BRefFilter {
public:
    virtual ~BRefFilter() = default;
    virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* info,
        const char* mimeType) = 0;
};

// A window, with its own thread, that lets the user pick files to open or a
// folder and name to save under. It lists the folder's entries (folders first,
// hidden ones left out), goes into folders and back up through its path menu,
// and sends the open message with "refs" or the save message with "directory"
// and "name" through SendMessage; every time it hides it then sends B_CANCEL
// with "source" (this panel) and "old_what". The window's first child holds
// the menu bar "MenuBar" and, in a save panel, the name field "text view".
// Call it from any thread; it locks its window itself.
class BFilePanel {
public:
    BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
        const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
        bool allowMultipleSelection = true, BMessage* message = nullptr,
        BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
    virtual ~BFilePanel();
    BFilePanel(const BFilePanel&) = delete;
    BFilePanel& operator=(const BFilePanel&) = delete;

    void Show();
    void Hide();
    bool IsShowing() const;
    BWindow* Window() const;
    file_panel_mode PanelMode() const { return fMode; }

    BMessenger Messenger() const;
    void SetTarget(BMessenger target);
    // The panel keeps a copy; the fields it adds go on the copy it sends.
    void SetMessage(BMessage* message);
    void SetRefFilter(BRefFilter* filter);
    BRefFilter* RefFilter() const;
    void SetButtonLabel(file_panel_button button, const char* label);
    void SetSaveText(const char* text);
    void SetHideWhenDone(bool hide);
    bool HidesWhenDone() const;

    // A folder that does not exist (or is no folder) gives the home folder.
    void SetPanelDirectory(const char* path);
    void SetPanelDirectory(const entry_ref* ref);
    void SetPanelDirectory(const BEntry* entry);
    void SetPanelDirectory(const BDirectory* directory);
    void GetPanelDirectory(entry_ref* ref) const;
    // Reads the folder again.
    void Refresh();

    // The one path of the message the user confirmed; the default sends it to
    // the messenger.
    virtual void SendMessage(const BMessenger* messenger, BMessage* message);
    virtual void WasHidden();
    virtual void SelectionChanged();

private:
    friend class kit::FilePanelWindow;

    file_panel_mode fMode;
    kit::FilePanelWindow* fWindow;
};
