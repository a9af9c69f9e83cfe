/*
 * Builds the player's main window and carries messages between the user and the application. Menu
 * items and buttons post to the window, whose MessageReceived sends the playback and add-on
 * commands on to be_app; the window plays nothing itself. In the other direction a kCmdStatus
 * message brings what is to be shown, and ShowStatus spreads it over the title, the position view,
 * the notice, the playlist and the add-on menu. The window remembers the titles, names and
 * descriptions it showed last, so that the lists are rebuilt only when they differ.
 */
#include "host/OrbeatWindow.h"

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <interface/Button.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/ScrollView.h>
#include <interface/StringItem.h>
#include <interface/StringView.h>
#include <tracker/FilePanel.h>

#include "host/OrbeatCommands.h"
#include "host/PlayerStatus.h"
#include "host/PlaylistView.h"
#include "host/PositionView.h"

namespace {

constexpr uint32 kCmdOpen = 'Oopn';
constexpr float kMargin = 8;
constexpr float kPositionHeight = 30;
constexpr float kButtonHeight = 24;
constexpr float kButtonWidth = 70;
constexpr float kNoticeHeight = 18;

BMenuItem* command_item(const char* label, uint32 command, char shortcut = 0)
{
    return new BMenuItem(label, new BMessage(command), shortcut);
}

// The index is the add-on's place in the names of the last status, so the menu has to be rebuilt
// whenever that list changes.
BMessage* plugin_message(uint32 command, int32 index)
{
    auto* message = new BMessage(command);
    message->AddInt32("index", index);
    return message;
}

// A new menu or button command meant for the application must be listed here, or MessageReceived
// hands it to BWindow instead of passing it on.
bool is_player_command(uint32 what)
{
    switch (what) {
    case kCmdPlayPause:
    case kCmdStop:
    case kCmdNext:
    case kCmdPrevious:
    case kCmdSelect:
    case kCmdSeek:
    case kCmdPluginInit:
    case kCmdPluginAbout:
    case kCmdPluginPrefs:
    case kCmdPluginUnload:
        return true;
    default:
        return false;
    }
}

// Right of the place where add-on windows open by default (the upper left
// corner of the screen), so that the player and an add-on's window stand side
// by side on a first start.
const BRect kFrame(420, 24, 859, 383);

} // namespace

OrbeatWindow::OrbeatWindow()
    : BWindow(kFrame, "Orbeat", B_TITLED_WINDOW, 0)
{
    // Must come first: the menu bar takes its height from its items as it is added, and everything
    // below is placed from its bottom edge.
    BuildMenus();
    float top = fMenuBar->Frame().bottom + kMargin;
    fPosition = new PositionView(
        BRect(kMargin, top, Bounds().right - kMargin, top + kPositionHeight - 1));
    AddChild(fPosition);
    top += kPositionHeight + 2;
    BuildButtons(top);
    top += kButtonHeight + kMargin;
    // BRect includes both edges, hence the + 1: in the first frame Bounds().bottom is 359, so the
    // notice runs from 334 to 351, which is 18 rows.
    float noticeTop = Bounds().bottom - kMargin - kNoticeHeight + 1;
    // BScrollView lays itself around its target's frame, so the list leaves 2 pixels on each side
    // for the border and room on the right for the scroll bar.
    fPlaylist = new PlaylistView(BRect(kMargin + 2, top + 2,
        Bounds().right - kMargin - 2 - B_V_SCROLL_BAR_WIDTH, noticeTop - 4 - 2));
    AddChild(new BScrollView("PlaylistScroll", fPlaylist, B_FOLLOW_ALL_SIDES, 0, false, true));
    fNotice = new BStringView(
        BRect(kMargin, noticeTop, Bounds().right - kMargin, Bounds().bottom - kMargin), "Notice", "",
        B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
    AddChild(fNotice);
    fPlaylist->MakeFocus(true);
}

// Defined here, where BFilePanel is a complete type, because the unique_ptr must be able to delete
// the panel.
OrbeatWindow::~OrbeatWindow() = default;

void OrbeatWindow::BuildMenus()
{
    fMenuBar = new BMenuBar(Bounds(), "MenuBar");
    auto* file = new BMenu("File");
    file->AddItem(command_item("Open…", kCmdOpen, 'O'));
    file->AddSeparatorItem();
    // Goes to the window as a click on its close button does, so both end in QuitRequested.
    file->AddItem(command_item("Quit", B_QUIT_REQUESTED, 'Q'));
    fMenuBar->AddItem(file);
    auto* playback = new BMenu("Playback");
    playback->AddItem(command_item("Play/Pause", kCmdPlayPause));
    playback->AddItem(command_item("Stop", kCmdStop));
    playback->AddItem(command_item("Previous", kCmdPrevious));
    playback->AddItem(command_item("Next", kCmdNext));
    fMenuBar->AddItem(playback);
    fPluginMenu = new BMenu("Plug-ins");
    fMenuBar->AddItem(fPluginMenu);
    AddChild(fMenuBar);
}

void OrbeatWindow::BuildButtons(float top)
{
    struct Button {
        const char* label;
        uint32 command;
    };
    const Button buttons[] = {{"Previous", kCmdPrevious}, {"Play", kCmdPlayPause},
        {"Stop", kCmdStop}, {"Next", kCmdNext}};
    float left = kMargin;
    for (const Button& button : buttons) {
        // With buttons 70 wide and gaps of 4, the left edges fall at 8, 82, 156 and 230.
        AddChild(new BButton(BRect(left, top, left + kButtonWidth - 1, top + kButtonHeight - 1),
            button.label, button.label, new BMessage(button.command)));
        left += kButtonWidth + 4;
    }
}

void OrbeatWindow::MessageReceived(BMessage* message)
{
    entry_ref ref;
    if (is_player_command(message->what)) {
        // PostMessage sends a copy; the original still belongs to the window's looper, which
        // deletes it.
        be_app->PostMessage(message);
    } else if (message->what == kCmdStatus) {
        PlayerStatus status;
        status.Unarchive(*message);
        ShowStatus(status);
    } else if (message->what == kCmdOpen) {
        ShowOpenPanel();
    } else if (message->what == B_SIMPLE_DATA && message->FindRef("refs", &ref) == B_OK) {
        // Files dropped on the window join the playlist.
        BMessage refs(*message);
        // The copy keeps all the refs and takes the code a file panel sends, so dropped and chosen
        // files reach the application as the same kind of message.
        refs.what = B_REFS_RECEIVED;
        be_app->PostMessage(&refs);
    } else {
        BWindow::MessageReceived(message);
    }
}

// The user's quit: the add-ons are asked first, and the application quits
// this window once they agree.
bool OrbeatWindow::QuitRequested()
{
    be_app->PostMessage(kCmdQuit);
    // True would let the looper destroy the window at once, before the add-ons have answered.
    return false;
}

void OrbeatWindow::ShowStatus(const PlayerStatus& status)
{
    std::string title = "Orbeat";
    if (!status.song.empty())
        title += " - " + status.song;
    // The title and the notice are set only when they change, which spares a redraw at each
    // status.
    if (title != Title())
        SetTitle(title.c_str());
    fPosition->SetStatus(status);
    if (status.notice != fNotice->Text())
        fNotice->SetText(status.notice.c_str());
    SetPlaylist(status.titles, status.current);
    SetPluginMenu(status.plugins, status.descriptions);
}

void OrbeatWindow::SetPlaylist(const std::vector<std::string>& titles, int32 current)
{
    if (titles == fTitles && current == fCurrent)
        return;
    // Read before the rows go, since emptying the list loses the selection.
    int32 chosen = fPlaylist->CurrentSelection();
    fTitles = titles;
    fCurrent = current;
    // The list view does not own its items, so each removed row is deleted here; taking the last
    // one moves no others.
    while (fPlaylist->CountItems() > 0)
        delete fPlaylist->RemoveItem(fPlaylist->CountItems() - 1);
    for (int32 i = 0; i < int32(titles.size()); i++) {
        std::string row = (i == current ? "▶ " : "    ") + std::to_string(i + 1) + ". "
            + titles[size_t(i)];
        fPlaylist->AddItem(new BStringItem(row.c_str()));
    }
    // The selection is kept by row number, not by title: row 5 stays selected while there are at
    // least 6 rows. Otherwise, or when nothing was selected, the current song's row is taken.
    fPlaylist->Select(chosen >= 0 && chosen < fPlaylist->CountItems() ? chosen : current);
}

void OrbeatWindow::SetPluginMenu(
    const std::vector<std::string>& names, const std::vector<std::string>& descriptions)
{
    if (names == fPluginNames && descriptions == fPluginDescriptions)
        return;
    fPluginNames = names;
    fPluginDescriptions = descriptions;
    // BMenu hands back a removed item without deleting it; deleting the item takes its submenu
    // along.
    while (fPluginMenu->CountItems() > 0)
        delete fPluginMenu->RemoveItem(fPluginMenu->CountItems() - 1);
    for (int32 i = 0; i < int32(names.size()); i++) {
        auto* addOn = new BMenu(names[size_t(i)].c_str());
        // There may be fewer descriptions than names, so the size is checked before indexing.
        if (size_t(i) < descriptions.size() && !descriptions[size_t(i)].empty()) {
            auto* about = new BMenuItem(descriptions[size_t(i)].c_str(), nullptr);
            about->SetEnabled(false);
            addOn->AddItem(about);
            addOn->AddSeparatorItem();
        }
        // Starts the add-on again, as after the user closed its window.
        addOn->AddItem(new BMenuItem("Show", plugin_message(kCmdPluginInit, i)));
        addOn->AddItem(new BMenuItem("About…", plugin_message(kCmdPluginAbout, i)));
        addOn->AddItem(new BMenuItem("Preferences…", plugin_message(kCmdPluginPrefs, i)));
        addOn->AddSeparatorItem();
        addOn->AddItem(new BMenuItem("Unload", plugin_message(kCmdPluginUnload, i)));
        fPluginMenu->AddItem(addOn);
    }
}

void OrbeatWindow::ShowOpenPanel()
{
    // Made on first use and kept for later calls. It is given no message of its own, so it sends
    // B_REFS_RECEIVED straight to the application, past this window.
    if (fOpenPanel == nullptr) {
        BMessenger application(be_app);
        fOpenPanel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &application);
    }
    fOpenPanel->Show();
}
