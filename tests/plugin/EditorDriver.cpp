/*
 * Works the editor window through the control harness and reads back what it shows. Methods that
 * press keys or choose items wait for idle afterwards, so the next read sees the result; Drop does
 * not, and OpenInTagInput follows it with TitleBecomes. Texts are copied while the window is
 * locked, and a fixed text is returned when the window cannot be locked or the view is not there.
 */
#include "EditorDriver.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <interface/Window.h>

#include "common/Eventually.h"
#include "common/TempHome.h"

namespace test {

EditorDriver::EditorDriver(const char* title)
    : window(kit::harness::find_window(title, 5000000))
{
    // ASSERT macros return and so cannot stand in a constructor; a missing window is recorded as a
    // failure and window stays null.
    EXPECT_NE(window, nullptr) << title;
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
}

std::string EditorDriver::Title() const
{
    if (!window->Lock())
        return "";
    std::string title = window->Title();
    window->Unlock();
    return title;
}

std::string EditorDriver::StatusBar() const
{
    // Waits before locking: the window cannot handle its messages while another thread holds its
    // lock.
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    auto* bar = dynamic_cast<BStringView*>(kit::harness::find_view(window, "StatusBar"));
    if (bar == nullptr || !window->Lock())
        return "";
    std::string text = bar->Text();
    window->Unlock();
    return text;
}

void EditorDriver::Drop(const std::string& path) const
{
    kit::harness::drop_refs(window, BPoint(100, 100), {path}, true);
}

void EditorDriver::Choose(const char* menuPath) const
{
    EXPECT_EQ(kit::harness::choose_menu_item(window, menuPath), B_OK) << menuPath;
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
}

void EditorDriver::Key(int32 character, uint32 modifiers) const
{
    kit::harness::press_key(window, character, modifiers);
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
}

bool EditorDriver::TitleBecomes(const std::string& title) const
{
    bool became = eventually([&] { return Title() == title; });
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    return became;
}

std::string EditorDriver::OpenInTagInput(const std::string& name, const std::string& bytes) const
{
    std::string path = write_file(temp_root() + "/home/" + name, bytes);
    Drop(path);
    EXPECT_TRUE(TitleBecomes(name + " - Vorlane Editor"));
    // Only after the title has changed, or the key could reach the document shown before.
    Key('t', B_COMMAND_KEY);
    return path;
}

std::string EditorDriver::Saved(const std::string& path) const
{
    // The editor is not told path; it has to be the file the document already belongs to.
    Key('s', B_COMMAND_KEY);
    return read_file(path);
}

BWindow* EditorDriver::ShownPanel(const char* title)
{
    BWindow* panel = nullptr;
    bool shown = eventually([&] {
        panel = kit::harness::find_window(title);
        return panel != nullptr && !Hidden(panel);
    });
    EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    // After a timeout panel may still point to a hidden window, so shown decides.
    return shown ? panel : nullptr;
}

bool EditorDriver::Hidden(BWindow* window)
{
    if (!window->Lock())
        return true;
    bool hidden = window->IsHidden();
    window->Unlock();
    return hidden;
}

void EditorDriver::ChooseInMenu(BWindow* panel, const char* menu, int32 index)
{
    std::string label;
    if (panel->Lock()) {
        // A missing menu and an index out of range both leave the label empty, which the check
        // below turns into a failure. The lock is let go before the item is chosen, since the
        // window needs it to handle the input.
        BMenuItem* item = MenuOf(panel, menu) != nullptr ? MenuOf(panel, menu)->ItemAt(index) : nullptr;
        label = item != nullptr ? item->Label() : "";
        panel->Unlock();
    }
    ASSERT_FALSE(label.empty()) << menu << " " << index;
    ASSERT_EQ(kit::harness::choose_menu_item(panel, (std::string(menu) + "/" + label).c_str()), B_OK)
        << menu << "/" << label;
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
}

std::string EditorDriver::MarkedInMenu(BWindow* panel, const char* menu)
{
    if (!panel->Lock())
        return "(no window)";
    BMenu* choices = MenuOf(panel, menu);
    BMenuItem* marked = choices != nullptr ? choices->FindMarked() : nullptr;
    std::string label = choices == nullptr ? "(no menu)" : marked != nullptr ? marked->Label() : "(none)";
    panel->Unlock();
    return label;
}

// The caller holds the panel's lock, also while it uses the menu returned.
BMenu* EditorDriver::MenuOf(BWindow* panel, const char* menu)
{
    BMenuBar* bar = panel->KeyMenuBar();
    BMenuItem* item = bar != nullptr ? bar->FindItem(menu) : nullptr;
    return item != nullptr ? item->Submenu() : nullptr;
}

std::string EditorDriver::TextOf(BWindow* window, const char* textControl)
{
    auto* control = dynamic_cast<BTextControl*>(kit::harness::find_view(window, textControl));
    if (control == nullptr || !window->Lock())
        return "(no text control)";
    std::string text = control->Text();
    window->Unlock();
    return text;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string write_file(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace test
