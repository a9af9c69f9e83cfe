#pragma once

#include <memory>
#include <string>
#include <interface/Window.h>
#include <tracker/FilePanel.h>

class BButton;
class BListView;
class BMenuField;
class BTextControl;

namespace kit {

class PanelEntryItem;
class PanelKeys;

// The window of a file panel: the folder's entries in a list, a path menu to
// go back up, the name field of a save panel and the two buttons. It keeps the
// panel's settings, read and written with the window locked, and calls the
// panel back on its own thread when the user confirms or cancels.
class FilePanelWindow : public BWindow {
public:
    FilePanelWindow(BFilePanel* panel, file_panel_mode mode, bool allowMultiple, bool modal);

    void SetFolder(const std::string& path);
    const std::string& Folder() const { return fFolder; }
    void Reload();
    void ShowPanel();
    // Hides the window and tells the target, once per showing.
    void HidePanel();
    void SetButtonLabel(file_panel_button button, const char* label);
    void SetSaveText(const char* text);
    // Whether a menu of the panel is open, and so takes the keys.
    bool MenusOpen() const;

    BMessenger target;
    std::unique_ptr<BMessage> message;
    BRefFilter* filter = nullptr;
    bool hideWhenDone = true;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    void BuildViews(bool allowMultiple);
    void RebuildPathMenu();
    void Confirm();
    void OpenSelection();
    void Save();
    void AskToReplace(const std::string& name);
    void SendSave(const std::string& name);
    void SendConfirmed(BMessage& confirmed);
    void EnterFolder(const std::string& name);
    void GoUp();
    void ListSelectionChanged();
    bool Listed(const std::string& name, struct stat* info) const;
    PanelEntryItem* ItemAt(int32 index) const;

    BFilePanel* fPanel;
    file_panel_mode fMode;
    std::string fFolder;
    BListView* fList = nullptr;
    BMenuField* fPathField = nullptr;
    BTextControl* fNameField = nullptr;
    // The file last picked into the name field, as it is named and as it shows.
    std::string fPickedName;
    std::string fPickedShown;
    BButton* fCancelButton = nullptr;
    BButton* fDefaultButton = nullptr;
    // Owned by the window, as its common filter.
    PanelKeys* fKeys = nullptr;
};

} // namespace kit
