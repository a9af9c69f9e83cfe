/*
 * Edits the preferences in a window that is built once, filled by Open and hidden again by OK or
 * Cancel. fShown holds the preferences last given or accepted, fEditing the colours being worked
 * on, and the controls the remaining choices; EditedPrefs puts the three together. Changes that
 * affect the sample run UpdateSample, which takes in the typed colour and refreshes the preview.
 * Accept compares the result with fShown and posts the keys that differ to the target, which has
 * the work of storing them.
 */
#include "displayer/VorlanePrefWin.h"

#include <algorithm>
#include <app/Message.h>
#include <cstdlib>
#include <cstring>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <app/AppDefs.h>
#include <interface/Font.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/PopUpMenu.h>
#include <interface/RadioButton.h>
#include <interface/Screen.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <string>

#include "displayer/DisplayerLanguage.h"
#include "displayer/VorlanePreviewView.h"

namespace {

constexpr uint32 kMsgOK = 'Dpok';
constexpr uint32 kMsgCancel = 'Dpcn';
constexpr uint32 kMsgRevert = 'Dprv';
constexpr uint32 kMsgSampleChanged = 'Dpsc';
constexpr uint32 kMsgColorChosen = 'Dpcc';
// The views' names, by which they are found; their labels come from the language.
const char* const kColorNames[] = {"Current line", "Frame", "Current text", "Background", "Text"};
// An index must mean the same colour here, in kColorNames and in color_of; the radio buttons carry
// it in their messages as "index".
const char* const kColorKeys[] = {"PrefWin_Color_0", "PrefWin_Color_1", "PrefWin_Color_2",
    "PrefWin_Color_3", "PrefWin_Color_4"};
const char* const kComponentNames[] = {"Red", "Green", "Blue"};
const char* const kComponentKeys[] = {"PrefWin_Red", "PrefWin_Green", "PrefWin_Blue"};
constexpr float kWidth = 440;
constexpr float kHeight = 600;
constexpr float kRow = 28;

// These numbers are both the stored preference values and the ends of the language keys: 2 with
// the prefix "PrefWin_Encoding_" looks up "PrefWin_Encoding_2". A number added here needs such a
// text.
const std::vector<int32> kEncodings = {0, 1, 2};
const std::vector<int32> kReadEncodings = {0, 1, 2, 4};
const std::vector<int32> kLineEnds = {0, 1, 2};

BRect row(int32 index, float left = 10, float right = kWidth - 10)
{
    // Row 2 runs from 10 + 2 * 28 = 66 to 88, which leaves 6 free before row 3 at 94.
    float top = 10 + index * kRow;
    return BRect(left, top, right, top + kRow - 6);
}

// The family an item of the font menu stands for: its label, or the
// family it carries when that is not installed.
constexpr const char* kFamilyField = "family";

// The label alone does not do for a family that is not installed, since ShowPrefs may add the name
// of the substitute to it.
std::string family_of(const BMenuItem* item)
{
    const char* family = nullptr;
    if (item->Message() != nullptr && item->Message()->FindString(kFamilyField, &family) == B_OK)
        return family;
    return item->Label();
}

BMenuItem* family_item(BMenuField* field, const std::string& family)
{
    BMenu* menu = field->Menu();
    for (int32 i = 0; i < menu->CountItems(); i++)
        if (family_of(menu->ItemAt(i)) == family)
            return menu->ItemAt(i);
    // A null result tells ShowPrefs that the menu lacks the family and an item has to be made.
    return nullptr;
}

void mark_value(BMenuField* field, int32 value)
{
    BMenu* menu = field->Menu();
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        int32 itemValue = -1;
        // Items are matched by the number in their message, because their labels change with the
        // language. The popup menu is in radio mode, so marking one unmarks the others.
        if (item->Message() != nullptr && item->Message()->FindInt32("value", &itemValue) == B_OK
            && itemValue == value)
            item->SetMarked(true);
    }
}

int32 marked_value(const BMenuField* field, int32 fallback)
{
    BMenuItem* item = field->Menu()->FindMarked();
    // With nothing marked the fallback is returned, which leaves the stored value unchanged in
    // EditedPrefs.
    int32 value = fallback;
    if (item != nullptr && item->Message() != nullptr)
        item->Message()->FindInt32("value", &value);
    return value;
}

// A number typed by the user; text that is not one wholly keeps fallback.
template <typename Number>
Number typed_number(const BTextControl* control, Number fallback)
{
    const char* text = control->Text();
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // strtod stops at the first character it cannot use: "12pt" leaves end at the "p", and an
    // empty field leaves it at text. Both give fallback.
    if (end == text || *end != '\0')
        return fallback;
    // For whole-number types the fraction is cut off: "12.7" read as int32 gives 12.
    return Number(value);
}

std::string number_text(double value)
{
    // to_string writes six decimals: 12.5 comes as "12.500000" and ends as "12.5". 100 comes as
    // "100.000000"; the point stops the erasing at "100." and is then removed itself, so the zeros
    // of 100 stay.
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// The five colours in the order of their choices.
rgb_color* color_of(TPref* prefs, int32 index)
{
    rgb_color* colors[] = {&prefs->activeBackColor, &prefs->activeFrameColor,
        &prefs->activeTextColor, &prefs->backgroundColor, &prefs->lyricsColor};
    // The index is not checked here; callers must keep it from 0 to 4, as the clamp in
    // MessageReceived does.
    return colors[index];
}

} // namespace


TVorlanePrefWin::TVorlanePrefWin(BHandler* target,
    const std::map<std::string, std::string>& languages, const TLLT& texts)
    : BWindow(BRect(0, 0, kWidth, kHeight), "", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fTarget(target), fLanguages(languages), fTexts(texts)
{
    // The controls must exist and be listed before SetLanguage, which gives them their labels and
    // hands texts to the sample and the preview.
    Build();
    SetLanguage(texts);
}

template <typename Control>
Control* TVorlanePrefWin::Labelled(Control* control, const char* labelKey)
{
    // Puts the control on the list SetLanguage goes through and returns it in its own type, so
    // that making, listing and keeping it fit in one expression. Adding it to a view is left to
    // the caller.
    fControls.emplace_back(control, labelKey);
    return control;
}

BMenuField* TVorlanePrefWin::AddChoice(BView* parent, BRect frame, const char* name,
    const char* labelKey, const char* itemKeyPrefix, const std::vector<int32>& values)
{
    auto* menu = new BPopUpMenu(name);
    for (int32 value : values) {
        auto* message = new BMessage(kMsgSampleChanged);
        message->AddInt32("value", value);
        // The number serves as the label until SetLanguage puts the text in its place.
        menu->AddItem(new BMenuItem(std::to_string(value).c_str(), message));
    }
    auto* field = new BMenuField(frame, name, "", menu);
    parent->AddChild(field);
    fChoices.push_back({field, labelKey, itemKeyPrefix});
    return field;
}

void TVorlanePrefWin::Build()
{
    auto* back = new BView(Bounds(), "PrefView", B_FOLLOW_ALL, B_WILL_DRAW);
    back->SetViewColor(216, 216, 216);
    AddChild(back);

    auto* languages = new BPopUpMenu("Language");
    for (const auto& [name, file] : fLanguages) {
        auto* message = new BMessage(kMsgSampleChanged);
        message->AddString("file", file.c_str());
        languages->AddItem(new BMenuItem(name.c_str(), message));
    }
    fLanguage = new BMenuField(row(0), "Language", "", languages);
    back->AddChild(fLanguage);
    // The null prefix tells SetLanguage to relabel the field but leave its items, whose labels
    // here are the names of the languages. The font menu does the same for its families.
    fChoices.push_back({fLanguage, "PrefWin_Language", nullptr});

    auto* families = new BPopUpMenu("FontFamily");
    font_family family;
    for (int32 i = 0; get_font_family(i, &family) == B_OK; i++)
        families->AddItem(new BMenuItem(family, new BMessage(kMsgSampleChanged)));
    fFamily = new BMenuField(row(1), "FontFamily", "", families);
    back->AddChild(fFamily);
    fChoices.push_back({fFamily, "PrefWin_Font", nullptr});
    fSize = Labelled(new BTextControl(row(2), "FontSize", "", "",
        new BMessage(kMsgSampleChanged)), "PrefWin_Size");
    back->AddChild(fSize);
    fSample = new BStringView(row(3), "Sample", "");
    back->AddChild(fSample);

    // The boxes have no message, so a click does not refresh the preview by itself; their state is
    // read when EditedPrefs next runs.
    fAntiAlias = Labelled(new BCheckBox(row(4), "AntiAlias", "", nullptr), "PrefWin_AntiAlias");
    fFrame = Labelled(new BCheckBox(row(5), "CurrentLineFrame", "", nullptr), "PrefWin_Frame");
    fStayOnTop = Labelled(new BCheckBox(row(6), "StayOnTop", "", nullptr), "PrefWin_StayOnTop");
    fToolBar = Labelled(new BCheckBox(row(7), "ToolBar", "", nullptr), "PrefWin_ToolBar");
    for (BView* box : {(BView*)fAntiAlias, (BView*)fFrame, (BView*)fStayOnTop, (BView*)fToolBar})
        back->AddChild(box);

    fReadEncoding = AddChoice(back, row(8), "ReadEncoding", "PrefWin_Read_Encoding",
        "PrefWin_Encoding_", kReadEncodings);
    fWriteEncoding = AddChoice(back, row(9), "WriteEncoding", "PrefWin_Write_Encoding",
        "PrefWin_Encoding_", kEncodings);
    fLineEnd = AddChoice(back, row(10), "LineEnd", "PrefWin_Line_End", "PrefWin_CR_Type_",
        kLineEnds);
    fTimeOffset = Labelled(new BTextControl(row(11), "TimeOffset", "", "", nullptr),
        "PrefWin_Time_Offset");
    fInterval = Labelled(new BTextControl(row(12), "Interval", "", "", nullptr),
        "PrefWin_Interval");
    back->AddChild(fTimeOffset);
    back->AddChild(fInterval);

    BuildColors(back);

    float buttons = kHeight - 34;
    back->AddChild(Labelled(new BButton(BRect(10, buttons, 90, buttons + 24), "Revert", "",
        new BMessage(kMsgRevert)), "Button_Revert"));
    auto* lyrics = Labelled(new BButton(BRect(100, buttons, 230, buttons + 24), "LyricsDisplay",
        "", new BMessage(kMsgShowLyrics)), "PrefWin_Button_Lyrics");
    // The lyrics button speaks to the manager, as this window does not handle kMsgShowLyrics. The
    // target is set before the button is attached, because a control attached without one takes
    // the window as its target.
    if (fTarget != nullptr)
        lyrics->SetTarget(fTarget);
    back->AddChild(lyrics);
    back->AddChild(Labelled(new BButton(BRect(kWidth - 180, buttons, kWidth - 100, buttons + 24),
        "Cancel", "", new BMessage(kMsgCancel)), "Button_Cancel"));
    auto* ok = Labelled(new BButton(BRect(kWidth - 90, buttons, kWidth - 10, buttons + 24), "OK",
        "", new BMessage(kMsgOK)), "Button_OK");
    back->AddChild(ok);
    // Return now presses OK.
    SetDefaultButton(ok);
}

void TVorlanePrefWin::BuildColors(BView* parent)
{
    // Three colours of the current line on one row, the two of the others below.
    float width = (kWidth - 20) / 3;
    for (int32 i = 0; i < 5; i++) {
        auto* message = new BMessage(kMsgColorChosen);
        message->AddInt32("index", i);
        // The last two colours start again at the left: index 4 gets column 1 of row 14 and, with
        // a width of 140, runs from 150 to 286.
        int32 column = i < 3 ? i : i - 3;
        // Radio buttons under one parent switch each other off. A second group put into the same
        // view would be drawn into this one, and would need a parent of its own.
        fColorChoices[size_t(i)] = Labelled(new BRadioButton(
            row(i < 3 ? 13 : 14, 10 + column * width, 10 + (column + 1) * width - 4),
            kColorNames[i], "", message), kColorKeys[i]);
        parent->AddChild(fColorChoices[size_t(i)]);
    }
    width = (kWidth - 20) / 3;
    for (int32 i = 0; i < 3; i++) {
        fComponents[size_t(i)] = Labelled(new BTextControl(
            row(15, 10 + i * width, 10 + (i + 1) * width - 8), kComponentNames[i], "", "",
            new BMessage(kMsgSampleChanged)), kComponentKeys[i]);
        parent->AddChild(fComponents[size_t(i)]);
    }
    BRect preview = row(16);
    // Row 16 starts at 458, so the preview ends at 458 + 64 = 522, clear of the buttons at 566.
    preview.bottom = preview.top + 2 * kRow + 8;
    fPreview = new TVorlanePreviewView(preview);
    parent->AddChild(fPreview);
}

// Can be called again at any time after Build; the communication manager does so under the
// window's lock when the language changes.
void TVorlanePrefWin::SetLanguage(const TLLT& texts)
{
    fTexts = texts;
    SetTitle(fTexts.Text("PrefWin_Title"));
    for (auto& [control, key] : fControls)
        control->SetLabel(fTexts.Text(key));
    for (const Choice& choice : fChoices) {
        choice.field->SetLabel(fTexts.Text(choice.labelKey));
        BMenu* menu = choice.field->Menu();
        for (int32 i = 0; choice.itemKeyPrefix != nullptr && i < menu->CountItems(); i++) {
            BMenuItem* item = menu->ItemAt(i);
            int32 value = 0;
            // Menus with a prefix come from AddChoice, which gives each item a message with its
            // number, so no null test is needed.
            item->Message()->FindInt32("value", &value);
            std::string key = choice.itemKeyPrefix + std::to_string(value);
            item->SetLabel(fTexts.Text(key.c_str()));
        }
        // The field's face took the marked item's label when it was marked.
        menu->SetLabelFromMarked(true);
    }
    // Runs after the labels are set, since the dividers are computed from their widths.
    AlignLabels();
    fSample->SetText(fTexts.Text("PrefWin_Sample"));
    fPreview->SetTexts(fTexts.Text("PrefWin_Preview_Line"), fTexts.Text("PrefWin_Preview_Current"));
}

// The fields of whole rows share one divider, right of their widest label; the
// colour components each sit right of their own.
void TVorlanePrefWin::AlignLabels()
{
    std::vector<BTextControl*> rows = {fSize, fTimeOffset, fInterval};
    float divider = 0;
    for (const Choice& choice : fChoices)
        divider = std::max(divider, choice.field->StringWidth(choice.field->Label()));
    for (BTextControl* control : rows)
        divider = std::max(divider, control->StringWidth(control->Label()));
    // The 10 is the gap after the widest label: at a width of 90 the fields of the whole rows
    // start at 100.
    divider += 10;
    for (const Choice& choice : fChoices)
        choice.field->SetDivider(divider);
    for (BTextControl* control : rows)
        control->SetDivider(divider);
    for (BTextControl* control : fComponents)
        control->SetDivider(control->StringWidth(control->Label()) + 6);
}

// Takes the typed components into colour fColor of fEditing. It has to run before fColor changes
// or the fields are refilled, or the typed values are lost.
void TVorlanePrefWin::CommitColor()
{
    rgb_color* color = color_of(&fEditing, fColor);
    uint8* parts[] = {&color->red, &color->green, &color->blue};
    for (size_t i = 0; i < 3; i++) {
        int32 value = typed_number(fComponents[i], int32(*parts[i]));
        // A component out of range, like one that is no number, keeps its earlier value: typing
        // 300 for red leaves red as it was.
        if (value >= 0 && value <= 255)
            *parts[i] = uint8(value);
    }
}

void TVorlanePrefWin::ShowColor(int32 index)
{
    // What is typed for the previous colour is not kept here. The switch to another colour calls
    // CommitColor first; ShowPrefs does not, because it replaces the values anyway.
    fColor = index;
    fColorChoices[size_t(index)]->SetValue(B_CONTROL_ON);
    rgb_color color = *color_of(&fEditing, index);
    uint8 parts[] = {color.red, color.green, color.blue};
    for (size_t i = 0; i < 3; i++)
        fComponents[i]->SetText(std::to_string(parts[i]).c_str());
}

void TVorlanePrefWin::Open(const TPref& prefs, bool beside, BRect frame)
{
    // fShown is what Cancel and Revert go back to and what Accept compares with. Opening a window
    // that is already visible thus drops the edits in it.
    fShown = prefs;
    ShowPrefs(prefs);
    BRect screen = BScreen().Frame();
    if (beside)
        MoveTo(frame.right + 10, frame.top);
    else
        MoveTo((screen.Width() - Bounds().Width()) / 2, (screen.Height() - Bounds().Height()) / 2);
    // A window that was never shown counts as hidden too; its first Show() also starts its message
    // loop.
    if (IsHidden()) {
        BecomeDialogOfActiveWindow();
        Show();
    }
    Activate();
}

void TVorlanePrefWin::ShowPrefs(const TPref& prefs)
{
    BMenu* languages = fLanguage->Menu();
    // The stored name is brought to the form of the menu's file names before it is compared;
    // EditedPrefs does the same.
    std::string chosen = language_file_name(prefs.langFile);
    for (int32 i = 0; i < languages->CountItems(); i++) {
        const char* file = nullptr;
        if (languages->ItemAt(i)->Message()->FindString("file", &file) == B_OK && chosen == file)
            languages->ItemAt(i)->SetMarked(true);
    }
    // A family that is not installed is still the stored choice; it is offered
    // so that the field shows it, with the family the text shows in instead,
    // and OK keeps it.
    BMenuItem* stored = family_item(fFamily, prefs.fontFamily);
    if (stored == nullptr) {
        font_family used;
        get_used_font_family(prefs.fontFamily, &used);
        std::string label = prefs.fontFamily;
        // If "Alpha" is stored and text appears in "Beta", the label reads "Alpha (Beta)", while
        // the message carries plain "Alpha" for family_of to return.
        if (label != used)
            label += std::string(" (") + used + ")";
        auto* message = new BMessage(kMsgSampleChanged);
        message->AddString(kFamilyField, prefs.fontFamily);
        stored = new BMenuItem(label.c_str(), message);
        // The menu owns the item and keeps it, so a later ShowPrefs with the same family finds it
        // instead of adding another.
        fFamily->Menu()->AddItem(stored, 0);
    }
    stored->SetMarked(true);
    fSize->SetText(number_text(prefs.fontSize).c_str());
    fAntiAlias->SetValue(prefs.antiAlias ? B_CONTROL_ON : B_CONTROL_OFF);
    fFrame->SetValue(prefs.activeFrame ? B_CONTROL_ON : B_CONTROL_OFF);
    fStayOnTop->SetValue(prefs.stayOnTop ? B_CONTROL_ON : B_CONTROL_OFF);
    fToolBar->SetValue(prefs.showToolBar ? B_CONTROL_ON : B_CONTROL_OFF);
    mark_value(fReadEncoding, prefs.readEncoding);
    mark_value(fWriteEncoding, prefs.writeEncoding);
    mark_value(fLineEnd, prefs.writeCRType);
    fTimeOffset->SetText(std::to_string(prefs.timeOffset).c_str());
    fInterval->SetText(std::to_string(prefs.timerInterval).c_str());
    // The order matters: ShowColor fills the fields from fEditing, and UpdateSample reads the
    // fields back into it. Run earlier, UpdateSample would write the components of the old colour
    // into the new preferences.
    fEditing = prefs;
    ShowColor(fColor);
    UpdateSample();
}

TPref TVorlanePrefWin::EditedPrefs() const
{
    // Starting from fShown keeps the preferences that have no control in this window.
    TPref edited = fShown;
    // color_of needs a pointer it can write through, which a const method cannot give for
    // fEditing, so a copy is used.
    TPref colors = fEditing;
    for (int32 i = 0; i < 5; i++)
        *color_of(&edited, i) = *color_of(&colors, i);
    const char* file = nullptr;
    if (BMenuItem* language = fLanguage->Menu()->FindMarked();
        language != nullptr && language->Message()->FindString("file", &file) == B_OK
        && language_file_name(fShown.langFile) != file)
        edited.langFile = file;
    if (BMenuItem* family = fFamily->Menu()->FindMarked())
        edited.SetFontFamily(family_of(family).c_str());
    float size = typed_number(fSize, edited.fontSize);
    // A size of zero or less is ignored like text that is no number, and the earlier size stays.
    if (size > 0)
        edited.fontSize = size;
    edited.antiAlias = fAntiAlias->Value() == B_CONTROL_ON;
    edited.activeFrame = fFrame->Value() == B_CONTROL_ON;
    edited.stayOnTop = fStayOnTop->Value() == B_CONTROL_ON;
    edited.showToolBar = fToolBar->Value() == B_CONTROL_ON;
    edited.readEncoding = marked_value(fReadEncoding, edited.readEncoding);
    edited.writeEncoding = marked_value(fWriteEncoding, edited.writeEncoding);
    edited.writeCRType = marked_value(fLineEnd, edited.writeCRType);
    // The offset may be zero or negative, so it has no range test, unlike the interval below.
    edited.timeOffset = typed_number(fTimeOffset, edited.timeOffset);
    int64 interval = typed_number(fInterval, edited.timerInterval);
    if (interval > 0)
        edited.timerInterval = interval;
    return edited;
}

void TVorlanePrefWin::UpdateSample()
{
    BFont font;
    if (BMenuItem* family = fFamily->Menu()->FindMarked())
        font.SetFamilyAndStyle(family_of(family).c_str(), nullptr);
    // The fallback of 0 marks an unusable entry, for which the size in fShown is used, so the
    // sample stays readable while the field is empty.
    float size = typed_number(fSize, 0.0f);
    font.SetSize(size > 0 ? size : fShown.fontSize);
    fSample->SetFont(&font);
    fSample->Invalidate();
    // Must come before EditedPrefs, which takes the colours from fEditing and not from the fields.
    CommitColor();
    fPreview->SetPrefs(EditedPrefs());
}

void TVorlanePrefWin::Accept()
{
    CommitColor();
    TPref edited = EditedPrefs();
    // Both sets are archived into messages so that they can be compared key by key, without a list
    // of the preferences here that would have to grow with TPref.
    BMessage before, after;
    fShown.Archive(&before);
    edited.Archive(&after);
    BMessage changed(kMsgPrefsEdited);
    char* name = nullptr;
    type_code type = 0;
    for (int32 i = 0; after.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
        const void* now = nullptr;
        const void* was = nullptr;
        ssize_t nowSize = 0, wasSize = 0;
        after.FindData(name, type, &now, &nowSize);
        // Equal size and equal bytes mean unchanged. A key the earlier archive lacks counts as
        // changed.
        if (before.FindData(name, type, &was, &wasSize) == B_OK && nowSize == wasSize
            && std::memcmp(now, was, size_t(nowSize)) == 0)
            continue;
        // Strings are added as data of variable size, since their length differs from value to
        // value.
        changed.AddData(name, type, now, nowSize, type != B_STRING_TYPE);
    }
    // The accepted values become the base for the next comparison, Cancel or Revert.
    fShown = edited;
    // With no key changed nothing is posted, so an OK without edits causes no write and no notice.
    if (!changed.IsEmpty() && fTarget != nullptr && fTarget->Looper() != nullptr)
        fTarget->Looper()->PostMessage(&changed, fTarget);
    Hide();
}

// Escape cancels wherever the focus is, as in any dialog.
void TVorlanePrefWin::DispatchMessage(BMessage* message, BHandler* handler)
{
    const char* bytes = nullptr;
    int32 held = 0;
    // The key is caught before the focused view sees it. It is passed on while MenusOpen() is
    // true, with Command or Option held, or when more bytes follow the escape.
    if (message->what == B_KEY_DOWN && !MenusOpen() && message->FindString("bytes", &bytes) == B_OK
        && bytes[0] == B_ESCAPE && bytes[1] == '\0' && message->FindInt32("modifiers", &held) == B_OK
        && (held & (B_COMMAND_KEY | B_OPTION_KEY)) == 0) {
        // Posted, so that Escape takes the same path through MessageReceived as the Cancel button.
        PostMessage(kMsgCancel);
        return;
    }
    BWindow::DispatchMessage(message, handler);
}

void TVorlanePrefWin::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgOK:
        Accept();
        break;
    case kMsgCancel:
        // The controls are put back before hiding, so that the hidden window does not hold on to
        // dropped edits.
        ShowPrefs(fShown);
        Hide();
        break;
    case kMsgRevert:
        // Goes back to the preferences last given or accepted, not to defaults.
        ShowPrefs(fShown);
        break;
    case kMsgSampleChanged:
        UpdateSample();
        break;
    case kMsgColorChosen: {
        int32 index = 0;
        message->FindInt32("index", &index);
        // The typed components belong to the colour chosen until now, so they are committed before
        // ShowColor moves fColor and refills the fields.
        CommitColor();
        // The index comes out of a message and is used on arrays of five, hence the clamp to 0 to
        // 4.
        ShowColor(std::clamp(index, int32(0), int32(4)));
        UpdateSample();
        break;
    }
    default:
        BWindow::MessageReceived(message);
    }
}

bool TVorlanePrefWin::QuitRequested()
{
    // Closing a visible window acts as Cancel and refuses to quit, so the manager's pointer to it
    // stays valid; a hidden window agrees to quit.
    if (!IsHidden()) {
        PostMessage(kMsgCancel);
        return false;
    }
    return true;
}
