/*
 * Runs the window behind a file panel, where the user walks through folders and confirms files or
 * a name. Buttons, list and path menu reach it as messages, as do the keys that cancel or go up,
 * and MessageReceived turns these into calls. A change of folder goes through SetFolder, which
 * settles fFolder and has Reload refill the list and the path menu. Confirm leads through
 * OpenSelection or Save to SendConfirmed, which calls the panel's SendMessage and then, if so set,
 * HidePanel. Reload deletes the list's items, so no item pointer may be kept across it.
 */
#include <tracker/private/FilePanelWindow.h>

#include <cstdlib>
#include <sys/stat.h>
#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <app/MessageFilter.h>
#include <interface/Alert.h>
#include <interface/Button.h>
#include <interface/Invoker.h>
#include <interface/ListView.h>
#include <interface/MenuBar.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/MenuTracker.h>
#include <interface/PopUpMenu.h>
#include <interface/ScrollView.h>
#include <interface/TextControl.h>
#include <storage/Entry.h>
#include <storage/Node.h>
#include <storage/NodeInfo.h>
#include <support/OS.h>
#include <tracker/private/FolderListing.h>
#include <tracker/private/PanelEntryItem.h>

namespace kit {

namespace {

enum : uint32 {
    kConfirm = 'fpOK',
    kCancel = 'fpCN',
    kItemInvoked = 'fpIV',
    kSelection = 'fpSL',
    kGoTo = 'fpGO',
    kGoUp = 'fpUP',
    kReplaceAnswer = 'fpRA',
};

// The buttons of the question before a file is replaced.
enum { kKeepFile = 0, kReplaceFile = 1 };

constexpr float kSpacing = 8;
constexpr float kButtonWidth = 80;
constexpr float kButtonHeight = 24;

// An unset, empty or relative HOME gives "/", so the result is an absolute path in any case.
std::string home_folder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? home : "/";
}

// stat follows links, so a link to a folder counts as a folder.
bool is_folder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Works on the text alone: "/home/x" gives "/home", while "/home" and "/" both give "/", where a
// walk upward ends.
std::string parent_of(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string leaf_of(const std::string& path)
{
    return path == "/" ? "/" : path.substr(path.find_last_of('/') + 1);
}

// The root already ends in a slash, so "/" and "etc" give "/etc" and not "//etc".
std::string child_of(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Escape cancels the panel wherever the focus is; Backspace and Alt+Up in the
// list go up to the parent folder, and letters typed in it choose the first
// entry whose name starts with them.
} // namespace

// Sees a key press before the focused view does: B_SKIP_MESSAGE swallows the key,
// B_DISPATCH_MESSAGE lets it go on to that view.
class PanelKeys : public BMessageFilter {
public:
    PanelKeys(FilePanelWindow* window, BListView* list)
        : BMessageFilter(B_KEY_DOWN), fWindow(window), fList(list)
    {
    }

    filter_result Filter(BMessage* message, BHandler**) override
    {
        // An open menu takes the keys first.
        if (fWindow->MenusOpen())
            return B_DISPATCH_MESSAGE;
        // Defaults for a message without these fields: empty bytes match none of the cases below,
        // so the key is passed on.
        const char* bytes = "";
        int32 held = 0;
        message->FindString("bytes", &bytes);
        message->FindInt32("modifiers", &held);
        if (bytes[0] == B_ESCAPE && bytes[1] == '\0') {
            fWindow->PostMessage(kCancel);
            return B_SKIP_MESSAGE;
        }
        bool inList = fWindow->CurrentFocus() == fList;
        // Backspace counts only with the focus in the list, since in the name field it has to
        // erase text.
        bool up = (bytes[0] == B_BACKSPACE && inList)
            || (bytes[0] == B_UP_ARROW && (held & B_OPTION_KEY) != 0);
        if (up && bytes[1] == '\0') {
            fWindow->PostMessage(kGoUp);
            return B_SKIP_MESSAGE;
        }
        // The cast lets the first byte of a multi-byte UTF-8 character, above 0x7F, count as typed
        // text even where char is signed.
        if (inList && uint8(bytes[0]) > B_SPACE && bytes[0] != B_DELETE
            && (held & (B_COMMAND_KEY | B_OPTION_KEY)) == 0) {
            TypeAhead(bytes);
            return B_SKIP_MESSAGE;
        }
        return B_DISPATCH_MESSAGE;
    }

private:
    // Typing goes on building one prefix while the keys come less than a
    // second apart.
    void TypeAhead(const char* bytes)
    {
        bigtime_t now = system_time();
        // Times are in microseconds. "a" and then "p" 0.4 s later search for "ap"; an "x" 1.2 s
        // after that starts over with "x".
        if (now - fLastTyped > 1000000)
            fTyped.clear();
        fLastTyped = now;
        fTyped += bytes;
        // The first match from the top wins. Without a match the selection stays as it is and the
        // prefix is kept.
        for (int32 i = 0; i < fList->CountItems(); i++) {
            auto* item = static_cast<PanelEntryItem*>(fList->ItemAt(i));
            if (panel_name_starts_with(item->Name(), fTyped)) {
                fList->Select(i);
                fList->ScrollToSelection();
                return;
            }
        }
    }

public:
    // A new folder starts a new prefix.
    void Forget() { fTyped.clear(); }

private:
    FilePanelWindow* fWindow;
    BListView* fList;
    std::string fTyped;
    bigtime_t fLastTyped = 0;
};

FilePanelWindow::FilePanelWindow(BFilePanel* panel, file_panel_mode mode, bool allowMultiple,
    bool modal)
    : BWindow(BRect(120, 120, 619, 469), mode == B_OPEN_PANEL ? "Open" : "Save",
          B_TITLED_WINDOW_LOOK, modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL, 0),
      fPanel(panel), fMode(mode)
{
    BuildViews(allowMultiple && mode == B_OPEN_PANEL);
    // The filter takes fList, so it can be made only after BuildViews.
    fKeys = new PanelKeys(this, fList);
    AddCommonFilter(fKeys);
    SetSizeLimits(300, 10000, 200, 10000);
}

bool FilePanelWindow::MenusOpen() const
{
    // A menu bar without a tracker counts as closed.
    for (BMenuBar* bar : {KeyMenuBar(), fPathField->MenuBar()})
        if (bar != nullptr && bar->Tracker() != nullptr && bar->Tracker()->IsOpen())
            return true;
    return false;
}

void FilePanelWindow::BuildViews(bool allowMultiple)
{
    BRect bounds = Bounds();
    auto* background = new BView(bounds, "Background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    AddChild(background);

    auto* menuBar = new BMenuBar(BRect(0, 0, bounds.right, 20), "MenuBar");
    background->AddChild(menuBar);
    float top = menuBar->Frame().bottom + kSpacing;

    fPathField = new BMenuField(BRect(kSpacing, top, bounds.right - kSpacing, top + 22), "PathMenu",
        "", new BPopUpMenu("Folder"), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
    fPathField->SetDivider(0);
    background->AddChild(fPathField);
    top = fPathField->Frame().bottom + kSpacing;

    float buttonsTop = bounds.bottom - kSpacing - kButtonHeight;
    // Worked out from the bottom up: at the initial size bounds.bottom is 349, so the buttons
    // start at 317 and the list ends at 305 less the height of the scroll bar.
    float listBottom = buttonsTop - kSpacing - 4 - B_H_SCROLL_BAR_HEIGHT;
    // The rectangle leaves room on the outside for the border and scroll bars that BScrollView
    // puts around its target.
    fList = new BListView(BRect(kSpacing + 2, top + 2, bounds.right - kSpacing - 2 - B_V_SCROLL_BAR_WIDTH,
                              listBottom),
        "FileList", allowMultiple ? B_MULTIPLE_SELECTION_LIST : B_SINGLE_SELECTION_LIST,
        B_FOLLOW_ALL_SIDES);
    fList->SetSelectionMessage(new BMessage(kSelection));
    fList->SetInvocationMessage(new BMessage(kItemInvoked));
    fList->SetTarget(this);
    background->AddChild(new BScrollView("FileScroll", fList, B_FOLLOW_ALL_SIDES, B_WILL_DRAW,
        true, true));

    // The right edge of the next control, moving left: at the initial width the default button
    // spans 411 to 491, Cancel 323 to 403, and a name field ends at 315.
    float right = bounds.right - kSpacing;
    fDefaultButton = new BButton(BRect(right - kButtonWidth, buttonsTop, right, buttonsTop + kButtonHeight),
        "DefaultButton", fMode == B_OPEN_PANEL ? "Open" : "Save", new BMessage(kConfirm),
        B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    right -= kButtonWidth + kSpacing;
    fCancelButton = new BButton(BRect(right - kButtonWidth, buttonsTop, right, buttonsTop + kButtonHeight),
        "CancelButton", "Cancel", new BMessage(kCancel), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    background->AddChild(fCancelButton);
    background->AddChild(fDefaultButton);
    fDefaultButton->MakeDefault(true);

    // In an open panel fNameField stays null, which the methods used in both modes test for.
    if (fMode == B_SAVE_PANEL) {
        right -= kButtonWidth + kSpacing;
        fNameField = new BTextControl(BRect(kSpacing, buttonsTop + 1, right, buttonsTop + kButtonHeight),
            "text view", "Name:", "", nullptr, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
        fNameField->SetDivider(fNameField->StringWidth("Name:") + 8);
        background->AddChild(fNameField);
    }
    (fNameField != nullptr ? static_cast<BView*>(fNameField) : fList)->MakeFocus(true);
}

void FilePanelWindow::SetFolder(const std::string& path)
{
    std::string folder = path;
    // Links and ".." are resolved first because parent_of only cuts the text. If realpath fails,
    // the path is kept as given and has to pass the folder check below.
    if (char* real = realpath(path.c_str(), nullptr)) {
        folder = real;
        std::free(real);
    }
    if (!is_folder(folder))
        folder = is_folder(home_folder()) ? home_folder() : "/";
    // The picked name belongs to a file of the old folder. If it were kept, Save could put its
    // bytes in place of the same text typed in the new folder.
    if (folder != fFolder)
        fPickedName = fPickedShown = "";
    fFolder = folder;
    Reload();
}

// Asks the filter about one entry that is not a folder; Reload lists folders without asking. An
// entry for which no ref can be made is left out.
bool FilePanelWindow::Listed(const std::string& name, struct stat* info) const
{
    if (filter == nullptr)
        return true;
    std::string path = child_of(fFolder, name);
    entry_ref ref;
    if (get_ref_for_path(path.c_str(), &ref) != B_OK)
        return false;
    BNode node(path.c_str());
    char type[256] = "";
    BNodeInfo(&node).GetType(type);
    return filter->Filter(&ref, &node, info, type);
}

void FilePanelWindow::Reload()
{
    std::vector<PanelEntry> entries;
    // A folder that cannot be read lists nothing; its name still shows above.
    read_folder(fFolder, &entries);
    // RemoveItem by index hands the item back without deleting it, so that is done here. Taking
    // the last one spares shifting the rest.
    while (!fList->IsEmpty())
        delete fList->RemoveItem(fList->CountItems() - 1);
    for (const PanelEntry& entry : entries) {
        struct stat info;
        // A file that has gone since read_folder fails lstat and is left out. For a link, info
        // describes the link itself, not its target.
        if (entry.isFolder || (lstat(child_of(fFolder, entry.name).c_str(), &info) == 0
                                  && Listed(entry.name, &info)))
            fList->AddItem(new PanelEntryItem(entry.name, entry.isFolder));
    }
    fList->ScrollTo(BPoint(0, 0));
    if (fKeys != nullptr)
        fKeys->Forget();
    RebuildPathMenu();
}

void FilePanelWindow::RebuildPathMenu()
{
    BMenu* menu = fPathField->Menu();
    menu->RemoveItems(0, menu->CountItems(), true);
    // "/home/x" gives the items "x", "home" and "/", each carrying its full path. At least one
    // item is added, so item 0 exists and is the folder shown.
    for (std::string path = fFolder;; path = parent_of(path)) {
        auto* go = new BMessage(kGoTo);
        go->AddString("path", path.c_str());
        menu->AddItem(new BMenuItem(displayable_name(leaf_of(path)).c_str(), go));
        if (path == "/")
            break;
    }
    menu->SetTargetForItems(this);
    menu->ItemAt(0)->SetMarked(true);
}

void FilePanelWindow::ShowPanel()
{
    if (IsHidden()) {
        // The folder may have changed while the window was hidden, so it is read again before it
        // shows.
        Reload();
        BecomeDialogOfActiveWindow();
        Show();
    } else {
        Activate();
    }
}

void FilePanelWindow::HidePanel()
{
    // Keeps it to one B_CANCEL per showing, however many requests to hide arrive.
    if (IsHidden())
        return;
    Hide();
    fPanel->WasHidden();
    BMessage cancel(B_CANCEL);
    // The code of the message that confirming would have sent: the one set on the panel, or else
    // the default of the mode.
    uint32 what = message ? message->what
                          : (fMode == B_OPEN_PANEL ? uint32(B_REFS_RECEIVED) : uint32(B_SAVE_REQUESTED));
    cancel.AddInt32("old_what", int32(what));
    cancel.AddPointer("source", fPanel);
    (target.IsValid() ? target : be_app_messenger).SendMessage(&cancel);
}

void FilePanelWindow::SetButtonLabel(file_panel_button button, const char* label)
{
    (button == B_CANCEL_BUTTON ? fCancelButton : fDefaultButton)->SetLabel(label);
}

void FilePanelWindow::SetSaveText(const char* text)
{
    if (fNameField != nullptr)
        fNameField->SetText(text);
}

// The cast relies on Reload adding nothing but PanelEntryItem objects to the list.
PanelEntryItem* FilePanelWindow::ItemAt(int32 index) const
{
    return static_cast<PanelEntryItem*>(fList->ItemAt(index));
}

void FilePanelWindow::EnterFolder(const std::string& name)
{
    // Built before SetFolder or Reload deletes the items, so name is not needed after that even if
    // it came from one of them.
    std::string path = child_of(fFolder, name);
    // A folder that went away meanwhile leaves the panel where it is.
    if (is_folder(path))
        SetFolder(path);
    else
        Reload();
}

void FilePanelWindow::GoUp()
{
    if (fFolder != "/")
        SetFolder(parent_of(fFolder));
}

void FilePanelWindow::Confirm()
{
    if (fMode == B_OPEN_PANEL)
        OpenSelection();
    else
        Save();
}

void FilePanelWindow::OpenSelection()
{
    std::vector<PanelEntryItem*> files;
    // CurrentSelection(n) gives the row of the selected item number n, counted from 0, and a
    // negative value past the last one.
    for (int32 n = 0, index; (index = fList->CurrentSelection(n)) >= 0; n++) {
        PanelEntryItem* item = ItemAt(index);
        // Opening a folder goes into it; a folder is never handed back.
        if (item->IsFolder()) {
            // This refills the list, so the pointers gathered in files are dead afterwards and the
            // method has to return.
            EnterFolder(item->Name());
            return;
        }
        files.push_back(item);
    }
    if (files.empty())
        return;
    // Refs go on a copy, so that the stored message does not gather them from one confirmation to
    // the next.
    BMessage confirmed(message ? *message : BMessage(B_REFS_RECEIVED));
    for (PanelEntryItem* item : files) {
        entry_ref ref;
        if (get_ref_for_path(child_of(fFolder, item->Name()).c_str(), &ref) == B_OK)
            confirmed.AddRef("refs", &ref);
    }
    SendConfirmed(confirmed);
}

void FilePanelWindow::Save()
{
    std::string name = fNameField->Text();
    int32 selected = fList->CurrentSelection();
    // With the focus in the list, a selected folder comes before whatever the name field holds.
    if (CurrentFocus() == fList && selected >= 0 && ItemAt(selected)->IsFolder()) {
        EnterFolder(ItemAt(selected)->Name());
        return;
    }
    if (name.empty())
        return;
    // A picked name that is not UTF-8 shows with marks; the file keeps its own.
    if (name == fPickedShown)
        name = fPickedName;
    // With a slash the name would point into some other folder than the one shown.
    if (name.find('/') != std::string::npos) {
        auto* alert = new BAlert("Save", "A file name cannot contain \"/\".", "OK", nullptr,
            nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
        alert->Go(nullptr);
        return;
    }
    std::string path = child_of(fFolder, name);
    // This also covers "..": in "/home/x" it is a folder, and SetFolder resolves it to "/home".
    if (is_folder(path)) {
        fNameField->SetText("");
        EnterFolder(name);
        return;
    }
    struct stat info;
    // lstat also finds a link whose target is missing, so such a link leads to the question too.
    if (lstat(path.c_str(), &info) == 0) {
        AskToReplace(name);
        return;
    }
    SendSave(name);
}

void FilePanelWindow::AskToReplace(const std::string& name)
{
    std::string question = "\"" + displayable_name(name)
        + "\" already exists in this folder.\n\nDo you want to replace it?";
    // The order of the buttons has to match kKeepFile and kReplaceFile, since "which" brings back
    // the index of the button.
    auto* alert = new BAlert("Save", question.c_str(), "Cancel", "Replace", nullptr,
        B_WIDTH_AS_USUAL, B_WARNING_ALERT);
    alert->SetShortcut(kKeepFile, B_ESCAPE);
    auto* answer = new BMessage(kReplaceAnswer);
    answer->AddString("name", name.c_str());
    // With an invoker, Go returns at once and the answer comes later as kReplaceAnswer. The name
    // travels in the message, as the field may hold other text by then.
    alert->Go(new BInvoker(answer, this));
}

void FilePanelWindow::SendSave(const std::string& name)
{
    entry_ref folder;
    // Without a ref for the folder nothing is sent and the panel stays open.
    if (get_ref_for_path(fFolder.c_str(), &folder) != B_OK)
        return;
    BMessage confirmed(message ? *message : BMessage(B_SAVE_REQUESTED));
    confirmed.AddRef("directory", &folder);
    confirmed.AddString("name", name.c_str());
    SendConfirmed(confirmed);
}

void FilePanelWindow::SendConfirmed(BMessage& confirmed)
{
    BMessenger to = target.IsValid() ? target : be_app_messenger;
    // Sent before hiding, so the confirmed message goes out ahead of the B_CANCEL from HidePanel.
    // SendMessage is virtual, so a derived panel can act on the message itself.
    fPanel->SendMessage(&to, &confirmed);
    if (hideWhenDone)
        HidePanel();
}

void FilePanelWindow::ListSelectionChanged()
{
    int32 selected = fList->CurrentSelection();
    // Exactly one selected file fills the name field; a folder or a multiple selection leaves the
    // text alone.
    if (fNameField != nullptr && selected >= 0 && fList->CurrentSelection(1) < 0
        && !ItemAt(selected)->IsFolder()) {
        fPickedName = ItemAt(selected)->Name();
        // A name of the bytes 61 FF shows as "a" and U+FFFD. If that text is still in the field,
        // Save puts 61 FF back in its place.
        fPickedShown = displayable_name(fPickedName);
        fNameField->SetText(fPickedShown.c_str());
    }
    fPanel->SelectionChanged();
}

void FilePanelWindow::MessageReceived(BMessage* received)
{
    switch (received->what) {
    case kConfirm:
        Confirm();
        break;
    case kItemInvoked:
        // In a save panel an invoked folder is entered wherever the focus is, while an invoked
        // file is saved under the name in the field.
        if (fMode == B_OPEN_PANEL)
            OpenSelection();
        else if (int32 index = fList->CurrentSelection(); index >= 0 && ItemAt(index)->IsFolder())
            EnterFolder(ItemAt(index)->Name());
        else
            Save();
        break;
    case kCancel:
        HidePanel();
        break;
    case kReplaceAnswer: {
        const char* name = nullptr;
        // Keeping the file is the default, so an answer without "which" replaces nothing. An
        // answer that arrives once the panel is hidden is dropped as well.
        int32 which = kKeepFile;
        received->FindInt32("which", &which);
        if (which == kReplaceFile && received->FindString("name", &name) == B_OK && !IsHidden())
            SendSave(name);
        break;
    }
    case kSelection:
        ListSelectionChanged();
        break;
    case kGoUp:
        GoUp();
        break;
    case kGoTo: {
        const char* path = nullptr;
        if (received->FindString("path", &path) == B_OK)
            SetFolder(path);
        break;
    }
    default:
        BWindow::MessageReceived(received);
    }
}

bool FilePanelWindow::QuitRequested()
{
    // The close box cancels; the panel's owner decides when the window goes.
    HidePanel();
    // Refusing to quit keeps the window and its thread, so that ShowPanel can bring it back.
    return false;
}

} // namespace kit
