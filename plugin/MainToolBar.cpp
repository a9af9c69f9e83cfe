/*
 * Builds the editor's tool bar from one constant table whose rows describe the buttons and
 * separators. add_main_tool_buttons walks the rows in order, so their order is the order on the
 * bar. set_main_tool_tips walks the same table later and finds the buttons by name, so it needs
 * them already on the bar. It takes the texts from gLLT on each run and can be repeated after a
 * change of language.
 */
#include "plugin/MainToolBar.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Bitmap.h>
#include <storage/File.h>
#include <storage/Resources.h>
#include <support/MemoryIO.h>
#include <translation/TranslationUtils.h>

#include "editor/VorlaneEView.h"
#include "framework/LLT.h"
#include "framework/ui/ToolBar.h"
#include "framework/ui/ToolButton.h"
#include "core/EditorFile.h"
#include "core/Language.h"
#include "core/MessageCodes.h"

namespace {

enum class Target { kView, kWindow, kCommMan };

struct ButtonSpec {
    // Serves as the button's name on the bar, as the key set_main_tool_tips searches by and as the
    // name of the picture resource, so the three have to change together.
    const char* name;
    uint32 what;
    // Any value but kNoMode makes the button a toggle and travels in its message; kNoMode gives a
    // push button whose message has no such field.
    int32 mode;
    Target target;
    const char* tipKey;
};

constexpr int32 kNoMode = -1;
constexpr uint32 kMsgOpen = '_opn';

// Null names stand for separators.
constexpr ButtonSpec kButtons[] = {
    {"TBOpenCurLyrics", kMsgOpenCurLyrics, kNoMode, Target::kView, "MItem_Open_Cur"},
    {"TBOpen", kMsgOpen, kNoMode, Target::kWindow, "Menu_Open"},
    {nullptr, 0, kNoMode, Target::kView, nullptr},
    {"TBSave", kMsgSave, kNoMode, Target::kView, "MItem_Save"},
    {nullptr, 0, kNoMode, Target::kView, nullptr},
    {"TBFineTimeTag", kMsgFineTimeTag, kNoMode, Target::kCommMan, "MItem_Fine_Time_Tag"},
    {nullptr, 0, kNoMode, Target::kView, nullptr},
    {kFirstModeButton, kMsgSetMode, 0, Target::kView, "MItem_Tag_Input_Ext_Mode"},
    {"TBTagInputStdMode", kMsgSetMode, 1, Target::kView, "MItem_Tag_Input_Std_Mode"},
    {"TBFreeEditMode", kMsgSetMode, 2, Target::kView, "MItem_Free_Edit_Mode"},
    {"TBWordTimingMode", kMsgSetMode, 3, Target::kView, "MItem_Word_Timing_Mode"},
    {nullptr, 0, kNoMode, Target::kView, nullptr},
    {"TBHelp", kMsgHelp, kNoMode, Target::kCommMan, "MItem_Help"},
    {"TBAbout", B_ABOUT_REQUESTED, kNoMode, Target::kCommMan, "MItem_About"},
};

constexpr type_code kPictureType = 'RAWT';
// A button keeps the size it would have around a 16 x 16 picture when its
// picture is missing, so that it can still be clicked.
constexpr BRect kImagelessFrame(0, 0, 21, 21);

BBitmap* picture_named(BResources& resources, const std::string& name)
{
    size_t size = 0;
    const void* bytes = resources.LoadResource(kPictureType, name.c_str(), &size);
    if (bytes == nullptr)
        return nullptr;
    // BMemoryIO reads the bytes in place, and they belong to the BResources object, which
    // therefore has to outlive the decoding.
    BMemoryIO stream(bytes, size);
    return BTranslationUtils::GetBitmap(&stream);
}

// A new bitmap of the named picture among the add-on's resources, or null;
// with the picture drawn at twice the size ("@2x") for dense screens.
BBitmap* picture(BResources& resources, const char* name)
{
    BBitmap* normal = picture_named(resources, name);
    if (normal != nullptr)
        normal->SetHighDensityVersion(
            std::unique_ptr<BBitmap>(picture_named(resources, std::string(name) + "@2x")));
    return normal;
}

BHandler* target_of(const ButtonSpec& spec, const MainToolBarTargets& targets)
{
    switch (spec.target) {
    case Target::kWindow:
        return targets.window;
    case Target::kCommMan:
        return targets.commMan;
    case Target::kView:
        break;
    }
    return targets.view;
}

TToolButton* new_button(const ButtonSpec& spec, BResources& resources)
{
    auto* message = new BMessage(spec.what);
    bool mode = spec.mode != kNoMode;
    // The four mode buttons share one message code and differ only in this field: the row with
    // mode 2 sends kMsgSetMode with "Mode" set to 2.
    if (mode)
        message->AddInt32("Mode", spec.mode);
    return new TToolButton(kImagelessFrame, spec.name, picture(resources, spec.name), nullptr,
        message, mode ? TToolButton::kToggle : TToolButton::kPush);
}

} // namespace

void add_main_tool_buttons(TToolBar* bar, const MainToolBarTargets& targets)
{
    // The pictures are read from the add-on file once for the whole bar.
    BFile addOn(vorlane_editor_fname().c_str(), B_READ_ONLY);
    BResources resources;
    // When the add-on file cannot be opened, the resources stay empty, each picture lookup gives
    // null and the bar is still built in full.
    if (addOn.InitCheck() == B_OK)
        resources.SetTo(&addOn);
    TToolButton* lastMode = nullptr;
    for (const ButtonSpec& spec : kButtons) {
        if (spec.name == nullptr) {
            bar->AddSeparatorItem();
            continue;
        }
        TToolButton* button = new_button(spec, resources);
        bar->AddItem(button);
        button->SetTarget(target_of(spec, targets));
        // Ends up as the mode 3 button, the last row with a mode, so radio mode is set once the
        // whole group is on the bar.
        if (spec.mode != kNoMode)
            lastMode = button;
    }
    // Radio mode spreads to the whole group of the mode buttons.
    if (lastMode != nullptr)
        lastMode->SetRadioMode(true);
}

void set_main_tool_tips(TToolBar* bar)
{
    for (const ButtonSpec& spec : kButtons) {
        if (spec.name == nullptr)
            continue;
        // A button that is not on the bar is passed over and the others still get their tips.
        if (TToolButton* button = bar->FindItem(spec.name))
            button->SetTip(gLLT->Text(spec.tipKey));
    }
}
