#pragma once

#include <string>
#include <support/SupportDefs.h>

class BMenu;

class BWindow;

namespace test {

// What a user does to the editor running in the host, and what they see of it:
// its window by title, its menus, its status bar, its file panels and the files
// on disk. Every call but Drop waits until the editor has handled what it did;
// a drop may end in a question that keeps the window busy until answered.
struct EditorDriver {
    static constexpr const char* kNewTitle = "New Lyrics - Vorlane Editor";
    static constexpr const char* kOpenPanelTitle = "Open Lyrics File";
    static constexpr const char* kSavePanelTitle = "Save Lyrics File";

    // The editor window, once the host has opened it.
    explicit EditorDriver(const char* title = kNewTitle);

    std::string Title() const;
    std::string StatusBar() const;
    // Drops the file on the editor as another application would.
    void Drop(const std::string& path) const;
    void Choose(const char* menuPath) const;
    void Key(int32 character, uint32 modifiers = 0) const;
    // Waits until the window's title is this; false when it does not become it.
    bool TitleBecomes(const std::string& title) const;
    // Writes a file of these bytes into the test's home, drops it on the editor
    // and shows it in tag input with extended tags; its path.
    std::string OpenInTagInput(const std::string& name, const std::string& bytes) const;
    // What the document holds, as Ctrl+S writes it into path.
    std::string Saved(const std::string& path) const;

    // The panel window with this title once it is shown; null when it does not
    // show.
    static BWindow* ShownPanel(const char* title);
    static bool Hidden(BWindow* window);
    // Chooses the item at index of the save panel's menu by clicks on its
    // menu bar; the label of the menu's marked item.
    static void ChooseInMenu(BWindow* panel, const char* menu, int32 index);
    static std::string MarkedInMenu(BWindow* panel, const char* menu);
    static std::string TextOf(BWindow* window, const char* textControl);

    BWindow* window;

private:
    static BMenu* MenuOf(BWindow* panel, const char* menu);
};

std::string read_file(const std::string& path);
// Writes bytes to path (folders made as needed) and returns the path.
std::string write_file(const std::string& path, const std::string& bytes);

} // namespace test
