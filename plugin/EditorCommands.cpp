/*
 * Turns one table of commands into the editor window's menu bar, tool bar, extra shortcuts and
 * tool tips. Separate tables give the order of the menus and of the tool bar; they name commands
 * by id, and editor_command uses the id as an index to find the row. The row makes the message,
 * and the handler that gets it is picked from the targets the caller passes in. build_menus
 * returns the items by command, and enable_menu_items needs that result to grey them. Tips go to
 * buttons found by name, so add_tool_buttons comes before set_tool_tips.
 */
#include "plugin/EditorCommands.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Bitmap.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>
#include <storage/File.h>
#include <storage/Resources.h>
#include <support/MemoryIO.h>
#include <translation/TranslationUtils.h>
#include <memory>
#include <vector>

#include "editor/VorlaneEView.h"
#include "framework/LLT.h"
#include "framework/TVLString.h"
#include "framework/ui/ToolBar.h"
#include "framework/ui/ToolButton.h"
#include "core/EditorFile.h"
#include "core/Language.h"
#include "core/MessageCodes.h"

namespace {

using Id = TCommandId;
using Target = TCommandTarget;
using Enabled = TCommandEnabled;

// Milliseconds: the 2 s and 5 s jumps send these as "Delta", with a minus sign to go back.
constexpr int32 kShortJump = 2000;
constexpr int32 kLongJump = 5000;

// In the order of TCommandId.
constexpr TEditorCommand kCommands[] = {
    {Id::kNew, kMsgNewLyrics, "MItem_New", "N", 'N', 0, Target::kView, nullptr, Enabled::kAlways,
        nullptr, 0, false},
    {Id::kOpenCurrent, kMsgOpenCurLyrics, "MItem_Open_Cur", "L", 'L', 0, Target::kView,
        "TBOpenCurLyrics", Enabled::kAlways, nullptr, 0, false},
    {Id::kOpen, kMsgOpen, "Menu_Open", "O", 'O', 0, Target::kWindow, "TBOpen", Enabled::kAlways,
        nullptr, 0, false},
    {Id::kDeleteHistory, kMsgDelAllHistory, "MItem_Del_All_MRUF", "D", 0, 0, Target::kWindow,
        nullptr, Enabled::kAlways, nullptr, 0, false},
    {Id::kSave, kMsgSave, "MItem_Save", "S", 'S', 0, Target::kView, "TBSave", Enabled::kAlways,
        nullptr, 0, false},
    {Id::kSaveAs, kMsgSaveAs, "MItem_Save_As", "A", '2', 0, Target::kWindow, nullptr,
        Enabled::kAlways, nullptr, 0, false},
    {Id::kSaveToSong, kMsgSaveToSong, "MItem_Save_To_Song", "I", 0, 0, Target::kView, nullptr,
        Enabled::kSongTags, nullptr, 0, false},
    {Id::kClose, B_QUIT_REQUESTED, "MItem_Close", "W", 'W', 0, Target::kWindow, nullptr,
        Enabled::kAlways, nullptr, 0, false},
    {Id::kUndo, kMsgUndo, "MItem_Undo", "U", 'Z', 0, Target::kView, nullptr, Enabled::kCanUndo,
        nullptr, 0, false},
    {Id::kRedo, kMsgRedo, "MItem_Redo", "R", 'Z', B_SHIFT_KEY, Target::kView, nullptr,
        Enabled::kCanRedo, nullptr, 0, false},
    // The shown edit view pastes in its own way: text at the caret, or lines.
    {Id::kPaste, B_PASTE, "MItem_Paste", "P", 'V', 0, Target::kView, nullptr, Enabled::kAlways,
        nullptr, 0, false},
    {Id::kFineTimeTag, kMsgFineTimeTag, "MItem_Fine_Time_Tag", "F", 0, 0, Target::kCommMan,
        "TBFineTimeTag", Enabled::kAlways, nullptr, 0, false},
    {Id::kDeleteAllTags, kMsgDeleteAllTags, "MItem_Del_All_Time_Tag", "D", 0, 0, Target::kView,
        nullptr, Enabled::kAlways, nullptr, 0, false},
    {Id::kExtendTags, kMsgConvertTags, "MItem_Cvt_Tag_Std_To_Ext", "E", 0, 0, Target::kView,
        nullptr, Enabled::kAlways, "CvtTagS2E", 1, true},
    {Id::kShortenTags, kMsgConvertTags, "MItem_Cvt_Tag_Ext_To_Std", "S", 0, 0, Target::kView,
        nullptr, Enabled::kAlways, "CvtTagS2E", 0, true},
    {Id::kTagInputMode, kMsgSetMode, "Menu_Tag_Input_Mode", "T", 0, 0, Target::kView, nullptr,
        Enabled::kAlways, "Mode", kModeTagInputExt, false},
    {Id::kTagInputExt, kMsgSetMode, "MItem_Tag_Input_Ext_Mode", "T", 'T', 0, Target::kView,
        "TBTagInputExtMode", Enabled::kAlways, "Mode", kModeTagInputExt, false},
    {Id::kTagInputStd, kMsgSetMode, "MItem_Tag_Input_Std_Mode", "D", 'D', 0, Target::kView,
        "TBTagInputStdMode", Enabled::kAlways, "Mode", kModeTagInputStd, false},
    {Id::kFreeEdit, kMsgSetMode, "MItem_Free_Edit_Mode", "E", 'E', 0, Target::kView,
        "TBFreeEditMode", Enabled::kAlways, "Mode", kModeFreeEdit, false},
    {Id::kWordTiming, kMsgSetMode, "MItem_Word_Timing_Mode", "W", 'T', B_SHIFT_KEY, Target::kView,
        "TBWordTimingMode", Enabled::kAlways, "Mode", kModeWordTiming, false},
    {Id::kPlayPause, kMsgPlayPause, "MItem_Play_Pause", "P", 'G', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, nullptr, 0, false},
    {Id::kStop, kMsgStopPlaying, "MItem_Stop", "S", 'H', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, nullptr, 0, false},
    {Id::kBack2, kMsgSeekBy, "MItem_Back_2s", "B", 'B', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, "Delta", -kShortJump, false},
    {Id::kForward2, kMsgSeekBy, "MItem_Forward_2s", "F", 'F', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, "Delta", kShortJump, false},
    {Id::kBack5, kMsgSeekBy, "MItem_Back_5s", "L", 'J', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, "Delta", -kLongJump, false},
    {Id::kForward5, kMsgSeekBy, "MItem_Forward_5s", "J", 'K', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, "Delta", kLongJump, false},
    {Id::kReplayLine, kMsgReplayLine, "MItem_Replay_Line", "R", 'R', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, nullptr, 0, false},
    {Id::kSlower, kMsgChangeRate, "MItem_Slower", "D", 'M', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, "Step", -1, false},
    {Id::kFaster, kMsgChangeRate, "MItem_Faster", "I", 'I', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, "Step", 1, false},
    {Id::kNormalSpeed, kMsgChangeRate, "MItem_Normal_Speed", "N", 'U', 0, Target::kView, nullptr,
        Enabled::kPlayerControls, "Step", 0, false},
    {Id::kShowStrip, kMsgToggleStrip, "MItem_Show_Waveform", "S", 0, 0, Target::kView, nullptr,
        Enabled::kAlways, nullptr, 0, false},
    {Id::kSnapToOnsets, kMsgToggleSnap, "MItem_Snap_To_Onsets", "O", 0, 0, Target::kView,
        nullptr, Enabled::kAlways, nullptr, 0, false},
    {Id::kSnapWindow30, kMsgSetSnapWindow, "MItem_Snap_Window_30", "", 0, 0, Target::kView,
        nullptr, Enabled::kAlways, "Window", 30, false},
    {Id::kSnapWindow60, kMsgSetSnapWindow, "MItem_Snap_Window_60", "", 0, 0, Target::kView,
        nullptr, Enabled::kAlways, "Window", 60, false},
    {Id::kSnapWindow120, kMsgSetSnapWindow, "MItem_Snap_Window_120", "", 0, 0, Target::kView,
        nullptr, Enabled::kAlways, "Window", 120, false},
    {Id::kSnapWindow250, kMsgSetSnapWindow, "MItem_Snap_Window_250", "", 0, 0, Target::kView,
        nullptr, Enabled::kAlways, "Window", 250, false},
    {Id::kPreferences, kMsgMenuPrefs, "MItem_Preferences", "P", 'P', 0, Target::kCommMan, nullptr,
        Enabled::kAlways, nullptr, 0, false},
    {Id::kCommonPrefs, kMsgCommonPrefs, "MItem_TOVALI_Common_Preferences", "S", 0, 0,
        Target::kCommMan, nullptr, Enabled::kAlways, nullptr, 0, false},
    {Id::kTapTest, kMsgTapTest, "MItem_Tap_Test", "T", 0, 0, Target::kCommMan, nullptr,
        Enabled::kPlayerControls, nullptr, 0, false},
    {Id::kHelp, kMsgHelp, "MItem_Help", "H", 0, 0, Target::kCommMan, "TBHelp", Enabled::kAlways,
        nullptr, 0, false},
    {Id::kAuthorWeb, kMsgAuthorWeb, "MItem_Author_Web", "J", 0, 0, Target::kCommMan, nullptr,
        Enabled::kAlways, nullptr, 0, false},
    {Id::kAbout, B_ABOUT_REQUESTED, "MItem_About", "A", 0, 0, Target::kCommMan, "TBAbout",
        Enabled::kAlways, nullptr, 0, false},
};
// Catches a row too few or too many, but not rows in the wrong order. editor_command would then
// return another command's row, so a new id and its row must go in at the same place.
static_assert(std::size(kCommands) == kCommandCount);

// The menu bar, in order. A menu or submenu runs to its kEnd; a submenu's own
// item is its command.
struct MenuEntry {
    enum Kind { kMenu, kItem, kSubmenu, kSeparator, kEnd } kind;
    // kCount means that the entry has no command: a top-level menu, a separator, an end, or a
    // submenu that only groups items.
    Id command = Id::kCount;
    // Read for top-level menus and grouping submenus; an entry with a command takes label and
    // accelerator from its row in kCommands.
    const char* labelKey = nullptr;
    const char* accelerator = nullptr;
};

using E = MenuEntry;

// Fill stops only at a kEnd, so each kMenu and kSubmenu needs its own: the four snap windows are
// followed by two, the first closing their submenu and the second the Tool menu. A command should
// stand here once, because TBuiltMenus keeps one item for each id.
const MenuEntry kMenuBar[] = {
    {E::kMenu, Id::kCount, "Menu_File", "F"},
    {E::kItem, Id::kNew},
    {E::kSeparator},
    {E::kItem, Id::kOpenCurrent},
    {E::kSubmenu, Id::kOpen},
    {E::kSeparator},
    {E::kItem, Id::kDeleteHistory},
    {E::kEnd},
    {E::kSeparator},
    {E::kItem, Id::kSave},
    {E::kItem, Id::kSaveAs},
    {E::kItem, Id::kSaveToSong},
    {E::kSeparator},
    {E::kItem, Id::kClose},
    {E::kEnd},
    {E::kMenu, Id::kCount, "Menu_Edit", "E"},
    {E::kItem, Id::kUndo},
    {E::kItem, Id::kRedo},
    {E::kItem, Id::kPaste},
    {E::kSeparator},
    {E::kItem, Id::kFineTimeTag},
    {E::kItem, Id::kDeleteAllTags},
    {E::kSeparator},
    {E::kItem, Id::kExtendTags},
    {E::kItem, Id::kShortenTags},
    {E::kEnd},
    {E::kMenu, Id::kCount, "Menu_Mode", "M"},
    {E::kSubmenu, Id::kTagInputMode},
    {E::kItem, Id::kTagInputExt},
    {E::kItem, Id::kTagInputStd},
    {E::kEnd},
    {E::kItem, Id::kFreeEdit},
    {E::kItem, Id::kWordTiming},
    {E::kSeparator},
    {E::kItem, Id::kShowStrip},
    {E::kEnd},
    {E::kMenu, Id::kCount, "Menu_Playback", "P"},
    {E::kItem, Id::kPlayPause},
    {E::kItem, Id::kStop},
    {E::kSeparator},
    {E::kItem, Id::kBack2},
    {E::kItem, Id::kForward2},
    {E::kItem, Id::kBack5},
    {E::kItem, Id::kForward5},
    {E::kItem, Id::kReplayLine},
    {E::kSeparator},
    {E::kItem, Id::kSlower},
    {E::kItem, Id::kFaster},
    {E::kItem, Id::kNormalSpeed},
    {E::kEnd},
    {E::kMenu, Id::kCount, "Menu_Tool", "T"},
    {E::kItem, Id::kPreferences},
    {E::kItem, Id::kCommonPrefs},
    {E::kSeparator},
    {E::kItem, Id::kTapTest},
    {E::kSeparator},
    {E::kItem, Id::kSnapToOnsets},
    {E::kSubmenu, Id::kCount, "Menu_Snap_Window", "W"},
    {E::kItem, Id::kSnapWindow30},
    {E::kItem, Id::kSnapWindow60},
    {E::kItem, Id::kSnapWindow120},
    {E::kItem, Id::kSnapWindow250},
    {E::kEnd},
    {E::kEnd},
    {E::kMenu, Id::kCount, "Menu_Help", "H"},
    {E::kItem, Id::kHelp},
    {E::kSeparator},
    {E::kItem, Id::kAuthorWeb},
    {E::kSeparator},
    {E::kItem, Id::kAbout},
    {E::kEnd},
};

// Shortcuts besides the menu items' own.
struct ExtraShortcut {
    char key;
    uint32 modifiers;
    Id command;
};

// Ctrl+Y is the other Redo that users know.
constexpr ExtraShortcut kExtraShortcuts[] = {
    {'Y', 0, Id::kRedo},
};

// The tool bar, in order; kCount stands for a separator.
constexpr Id kToolBar[] = {
    Id::kOpenCurrent,
    Id::kOpen,
    Id::kCount,
    Id::kSave,
    Id::kCount,
    Id::kFineTimeTag,
    Id::kCount,
    Id::kTagInputExt,
    Id::kTagInputStd,
    Id::kFreeEdit,
    Id::kWordTiming,
    Id::kCount,
    Id::kHelp,
    Id::kAbout,
};

constexpr type_code kPictureType = 'RAWT';
// A button keeps the size it would have around a 16 x 16 picture when its
// picture is missing, so that it can still be clicked.
constexpr BRect kImagelessFrame(0, 0, 21, 21);

// Walks kMenuBar and carries the format, the targets and the items made so far through the nested
// calls of Fill. The result gathers in fBuilt, so a builder serves one bar: a second Build would
// write over the first bar's items.
class MenuBuilder {
public:
    MenuBuilder(const std::string& format, const TCommandTargets& targets)
        : fFormat(format), fTargets(targets)
    {
    }

    TBuiltMenus Build(BMenuBar* bar)
    {
        size_t next = 0;
        // Each pass starts at a kMenu entry, and Fill returns the index of the next one:
        // "Menu_File" is entry 0, its contents start at 1 and its kEnd is entry 14, so Fill
        // returns 15, where "Menu_Edit" stands.
        while (next < std::size(kMenuBar)) {
            const MenuEntry& entry = kMenuBar[next];
            BMenu* menu = NewMenu(entry.labelKey, entry.accelerator);
            next = Fill(menu, next + 1);
            bar->AddItem(menu);
        }
        return fBuilt;
    }

private:
    std::string Label(const char* key, const char* accelerator) const
    {
        // The snap window items have no letter, so their text is used without passing through the
        // format.
        if (accelerator[0] == '\0')
            return gLLT->Text(key);
        return tovali::merge_accelerator_key(fFormat, accelerator, gLLT->Text(key));
    }

    BMenu* NewMenu(const char* key, const char* accelerator) const
    {
        return new BMenu(Label(key, accelerator).c_str(), B_ITEMS_IN_COLUMN);
    }

    // Adds the entries from first to the menu's end; the index after that end.
    size_t Fill(BMenu* menu, size_t first)
    {
        size_t next = first;
        while (kMenuBar[next].kind != E::kEnd) {
            // The index moves on before the entry is handled, so in the submenu cases next already
            // stands at the submenu's first entry.
            const MenuEntry& entry = kMenuBar[next++];
            if (entry.kind == E::kSeparator) {
                menu->AddSeparatorItem();
            } else if (entry.kind == E::kItem) {
                menu->AddItem(Item(editor_command(entry.command)));
            } else if (entry.command == Id::kCount) {
                // A submenu that is only a group of items.
                BMenu* submenu = NewMenu(entry.labelKey, entry.accelerator);
                // The nested call uses up the submenu's entries and its kEnd, so this loop goes on
                // behind them. The item gets no message and is not recorded in fBuilt, so
                // enable_menu_items does not reach it.
                next = Fill(submenu, next);
                menu->AddItem(new BMenuItem(submenu));
            } else {
                const TEditorCommand& command = editor_command(entry.command);
                BMenu* submenu = NewMenu(command.labelKey, command.accelerator);
                next = Fill(submenu, next);
                auto* item = new BMenuItem(submenu, command.NewMessage());
                Finish(item, command);
                // The constructor for a submenu item takes no shortcut, so it is set afterwards; a
                // row with 0, such as kTagInputMode, gets none.
                if (command.shortcut != 0)
                    item->SetShortcut(command.shortcut, B_COMMAND_KEY | command.modifiers);
                menu->AddItem(item);
                // The submenu is handed out already holding a separator and the delete-history
                // item, so it counts 2 items before any file is listed.
                if (command.id == Id::kOpen)
                    fBuilt.history = submenu;
            }
        }
        return next + 1;
    }

    // The constructor pairs the shortcut with Command alone, so a row with further modifiers sets
    // it again: kUndo stays Command+Z, while kRedo with B_SHIFT_KEY becomes Command+Shift+Z.
    BMenuItem* Item(const TEditorCommand& command)
    {
        auto* item = new BMenuItem(Label(command.labelKey, command.accelerator).c_str(),
            command.NewMessage(), command.shortcut);
        if (command.modifiers != 0)
            item->SetShortcut(command.shortcut, B_COMMAND_KEY | command.modifiers);
        Finish(item, command);
        return item;
    }

    // Plain items and submenu titles with a command both pass through here. The target handler
    // must already belong to a looper, or the messenger made from it is invalid. The menu owns the
    // item; fBuilt only points to it.
    void Finish(BMenuItem* item, const TEditorCommand& command)
    {
        item->SetTarget(fTargets.Of(command.target));
        fBuilt.items[size_t(command.id)] = item;
    }

    std::string fFormat;
    TCommandTargets fTargets;
    TBuiltMenus fBuilt;
};

// The loaded bytes belong to resources and are read in place through the stream; the decoded
// bitmap has memory of its own, and the caller owns it. Null comes back for an unknown name and
// also for data that no translator understands.
BBitmap* picture_named(BResources& resources, const std::string& name)
{
    size_t size = 0;
    const void* bytes = resources.LoadResource(kPictureType, name.c_str(), &size);
    if (bytes == nullptr)
        return nullptr;
    BMemoryIO stream(bytes, size);
    return BTranslationUtils::GetBitmap(&stream);
}

// A new bitmap of the named picture among the add-on's resources, or null;
// with the picture drawn at twice the size ("@2x") for dense screens.
BBitmap* picture(BResources& resources, const char* name)
{
    // The dense version hangs on the normal bitmap, so it is looked up only when that one was
    // read: "TBSave" leads to "TBSave@2x". The unique_ptr passes its ownership on, and is null
    // when there is no such picture.
    BBitmap* normal = picture_named(resources, name);
    if (normal != nullptr)
        normal->SetHighDensityVersion(
            std::unique_ptr<BBitmap>(picture_named(resources, std::string(name) + "@2x")));
    return normal;
}

// Goes by the message code, so a new mode listed in kToolBar becomes a toggle button as soon as
// its row uses kMsgSetMode.
bool is_mode(const TEditorCommand& command)
{
    return command.code == kMsgSetMode;
}

} // namespace

// Makes a new message at each call, because the menu item or window shortcut that receives it
// becomes its owner. Whether a field is added depends on its name, not its value: kNormalSpeed
// still sends "Step" as 0 and kShortenTags sends "CvtTagS2E" as false, while kNew sends the bare
// code.
BMessage* TEditorCommand::NewMessage() const
{
    auto* message = new BMessage(code);
    if (field != nullptr && boolField)
        message->AddBool(field, value != 0);
    else if (field != nullptr)
        message->AddInt32(field, value);
    return message;
}

// Takes a real command only: kCount would index one past the last row, so the menu and tool-bar
// loops test for it before they call.
const TEditorCommand& editor_command(TCommandId id)
{
    return kCommands[size_t(id)];
}

BHandler* TCommandTargets::Of(TCommandTarget target) const
{
    switch (target) {
    case TCommandTarget::kWindow:
        return window;
    case TCommandTarget::kCommMan:
        return commMan;
    case TCommandTarget::kView:
        break;
    }
    return view;
}

TBuiltMenus build_menus(BMenuBar* bar, const std::string& format, const TCommandTargets& targets)
{
    return MenuBuilder(format, targets).Build(bar);
}

// Items of kAlways commands are left as they are; for the others canChoose is asked anew, so this
// has to run again when a condition changes. The null test covers a command that has a row but no
// place in kMenuBar.
void enable_menu_items(const TBuiltMenus& menus,
    const std::function<bool(TCommandEnabled)>& canChoose)
{
    for (const TEditorCommand& command : kCommands) {
        BMenuItem* item = menus.Item(command.id);
        if (item != nullptr && command.enabled != TCommandEnabled::kAlways)
            item->SetEnabled(canChoose(command.enabled));
    }
}

// The extra key sends the same message to the same target as the command's menu item: Command+Y
// and Command+Shift+Z both bring kMsgRedo to the view.
void add_command_shortcuts(BWindow* window, const TCommandTargets& targets)
{
    for (const ExtraShortcut& shortcut : kExtraShortcuts) {
        const TEditorCommand& command = editor_command(shortcut.command);
        window->AddShortcut(uint32(shortcut.key), B_COMMAND_KEY | shortcut.modifiers,
            command.NewMessage(), targets.Of(command.target));
    }
}

// A button is named after its picture, so this is also the key under which the bar's FindItem
// gives the button.
const char* first_mode_button()
{
    return editor_command(Id::kTagInputExt).picture;
}

void add_tool_buttons(TToolBar* bar, const TCommandTargets& targets)
{
    // The pictures are read from the add-on file once for the whole bar.
    BFile addOn(vorlane_editor_fname().c_str(), B_READ_ONLY);
    // If the add-on file cannot be opened, resources stays empty, every lookup gives null and the
    // buttons are still made, without pictures.
    BResources resources;
    if (addOn.InitCheck() == B_OK)
        resources.SetTo(&addOn);
    // Radio mode waits until the loop has put all mode buttons into the bar; this stays null if
    // kToolBar names none.
    TToolButton* lastMode = nullptr;
    for (Id id : kToolBar) {
        if (id == Id::kCount) {
            bar->AddSeparatorItem();
            continue;
        }
        const TEditorCommand& command = editor_command(id);
        // A command listed in kToolBar must have a picture name: the lookup makes a std::string of
        // it, which cannot be done with null.
        auto* button = new TToolButton(kImagelessFrame, command.picture,
            picture(resources, command.picture), nullptr, command.NewMessage(),
            is_mode(command) ? TToolButton::kToggle : TToolButton::kPush);
        bar->AddItem(button);
        button->SetTarget(targets.Of(command.target));
        if (is_mode(command))
            lastMode = button;
    }
    // Radio mode spreads to the whole group of the mode buttons.
    if (lastMode != nullptr)
        lastMode->SetRadioMode(true);
}

// Finds each button again by its picture name, so the bar must be filled first; a name that is not
// in the bar is passed over.
void set_tool_tips(TToolBar* bar)
{
    for (Id id : kToolBar) {
        if (id == Id::kCount)
            continue;
        const TEditorCommand& command = editor_command(id);
        if (TToolButton* button = bar->FindItem(command.picture))
            button->SetTip(gLLT->Text(command.labelKey));
    }
}
