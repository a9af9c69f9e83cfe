#pragma once

#include <array>
#include <functional>
#include <string>
#include <support/SupportDefs.h>

class BHandler;
class BMenu;
class BMenuBar;
class BMenuItem;
class BMessage;
class BWindow;
class TToolBar;

// Every command of the editor window, declared once in one table (its code,
// label, accelerator letter, shortcut, target, tool-bar picture and when it can
// be chosen): the menu bar, the tool bar and the window's keys are built from
// the rows.
// The commands that the window handles itself; the document commands are the
// editor view's.
enum : uint32 {
    kMsgOpen = '_opn',
    kMsgDelAllHistory = '_dam',
};

enum class TCommandId : int32 {
    kNew,
    kOpenCurrent,
    kOpen,
    kDeleteHistory,
    kSave,
    kSaveAs,
    kSaveToSong,
    kClose,
    kUndo,
    kRedo,
    kPaste,
    kFineTimeTag,
    kDeleteAllTags,
    kExtendTags,
    kShortenTags,
    kTagInputMode,
    kTagInputExt,
    kTagInputStd,
    kFreeEdit,
    kWordTiming,
    kPlayPause,
    kStop,
    kBack2,
    kForward2,
    kBack5,
    kForward5,
    kReplayLine,
    kSlower,
    kFaster,
    kNormalSpeed,
    kShowStrip,
    kSnapToOnsets,
    kSnapWindow30,
    kSnapWindow60,
    kSnapWindow120,
    kSnapWindow250,
    kPreferences,
    kCommonPrefs,
    kTapTest,
    kHelp,
    kAuthorWeb,
    kAbout,
    kCount
};

constexpr size_t kCommandCount = size_t(TCommandId::kCount);

enum class TCommandTarget { kView, kWindow, kCommMan };

// When a command can be chosen; the window answers for its own state.
enum class TCommandEnabled { kAlways, kCanUndo, kCanRedo, kPlayerControls, kSongTags };

struct TEditorCommand {
    TCommandId id;
    uint32 code;
    const char* labelKey;
    const char* accelerator;  // merged into the label; "" for none
    char shortcut;            // with the Command key; 0 for none
    uint32 modifiers;         // held with Command besides
    TCommandTarget target;
    const char* picture;      // the tool-bar button's picture and name, or null
    TCommandEnabled enabled;
    // The one field the message carries, or null: an int32, or a bool.
    const char* field;
    int32 value;
    bool boolField;

    BMessage* NewMessage() const;
};

const TEditorCommand& editor_command(TCommandId id);

// The handlers of the three targets.
struct TCommandTargets {
    BHandler* view;
    BHandler* window;
    BHandler* commMan;

    BHandler* Of(TCommandTarget target) const;
};

// The menu bar's items by command, and the history submenu whose files the
// window lists.
struct TBuiltMenus {
    std::array<BMenuItem*, kCommandCount> items{};
    BMenu* history = nullptr;

    BMenuItem* Item(TCommandId id) const { return items[size_t(id)]; }
};

// Adds the menus to the bar, every label merged with its letter in format.
TBuiltMenus build_menus(BMenuBar* bar, const std::string& format, const TCommandTargets& targets);
// Greys the items of commands that cannot be chosen now.
void enable_menu_items(const TBuiltMenus& menus,
    const std::function<bool(TCommandEnabled)>& canChoose);
// Gives the window the shortcuts that are no menu item's own.
void add_command_shortcuts(BWindow* window, const TCommandTargets& targets);

// The button of mode 0; the buttons of modes 1 and 2 follow it.
const char* first_mode_button();
// Adds the buttons and separators. A picture that cannot be read leaves its
// button without one.
void add_tool_buttons(TToolBar* bar, const TCommandTargets& targets);
// Gives every button its tip: the plain language text of its command.
void set_tool_tips(TToolBar* bar);
