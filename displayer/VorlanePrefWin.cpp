#include "displayer/VorlanePrefWin.h"

#include <algorithm>
#include <app/Message.h>
#include <cstdlib>
#include <cstring>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/Font.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/PopUpMenu.h>
#include <interface/RadioButton.h>
#include <interface/Screen.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <string>

#include "displayer/VorlanePreviewView.h"
#include "framework/LLT.h"

namespace {

constexpr uint32 kMsgOK = 'Dpok';
constexpr uint32 kMsgCancel = 'Dpcn';
constexpr uint32 kMsgRevert = 'Dprv';
constexpr uint32 kMsgSampleChanged = 'Dpsc';
constexpr uint32 kMsgColorChosen = 'Dpcc';
const char* const kColorNames[] = {"Current line", "Frame", "Current text", "Background", "Text"};
const char* const kComponentNames[] = {"Red", "Green", "Blue"};
constexpr float kWidth = 440;
constexpr float kHeight = 540;
constexpr float kRow = 28;
constexpr const char* kSampleText = "歌詞の見本 Sample lyrics 0123";

const std::map<std::string, int32> kEncodings = {
    {"UTF-8", 0}, {"Shift-JIS", 1}, {"JIS", 2}};
const std::map<std::string, int32> kReadEncodings = {
    {"UTF-8", 0}, {"Shift-JIS", 1}, {"JIS", 2}, {"Detect", 4}};
const std::map<std::string, int32> kLineEnds = {{"LF", 0}, {"CR-LF", 1}, {"CR", 2}};

BRect row(int32 index, float left = 10, float right = kWidth - 10)
{
    float top = 10 + index * kRow;
    return BRect(left, top, right, top + kRow - 6);
}

void mark_item(BMenuField* field, const char* label)
{
    if (BMenuItem* item = field->Menu()->FindItem(label))
        item->SetMarked(true);
}

void mark_value(BMenuField* field, int32 value)
{
    BMenu* menu = field->Menu();
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        int32 itemValue = -1;
        if (item->Message() != nullptr && item->Message()->FindInt32("value", &itemValue) == B_OK
            && itemValue == value)
            item->SetMarked(true);
    }
}

int32 marked_value(const BMenuField* field, int32 fallback)
{
    BMenuItem* item = field->Menu()->FindMarked();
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
    if (end == text || *end != '\0')
        return fallback;
    return Number(value);
}

std::string number_text(double value)
{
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
    return colors[index];
}

} // namespace

TVorlanePrefWin::TVorlanePrefWin(BHandler* target, const std::string& languageFolder)
    : BWindow(BRect(0, 0, kWidth, kHeight), "Preferences", B_TITLED_WINDOW,
          B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fTarget(target), fLanguageFolder(languageFolder)
{
    Build();
}

BMenuField* TVorlanePrefWin::AddChoice(BView* parent, BRect frame, const char* name,
    const char* label, const std::map<std::string, int32>& choices)
{
    auto* menu = new BPopUpMenu(name);
    for (const auto& [text, value] : choices) {
        auto* message = new BMessage(kMsgSampleChanged);
        message->AddInt32("value", value);
        menu->AddItem(new BMenuItem(text.c_str(), message));
    }
    auto* field = new BMenuField(frame, name, label, menu);
    parent->AddChild(field);
    return field;
}

void TVorlanePrefWin::Build()
{
    auto* back = new BView(Bounds(), "PrefView", B_FOLLOW_ALL, B_WILL_DRAW);
    back->SetViewColor(216, 216, 216);
    AddChild(back);

    tovali::get_lang_files(fLanguageFolder.c_str(), &fLanguages);
    auto* languages = new BPopUpMenu("Language");
    for (const auto& [name, path] : fLanguages)
        languages->AddItem(new BMenuItem(name.c_str(), new BMessage(kMsgSampleChanged)));
    fLanguage = new BMenuField(row(0), "Language", "Language:", languages);
    back->AddChild(fLanguage);

    auto* families = new BPopUpMenu("FontFamily");
    font_family family;
    for (int32 i = 0; get_font_family(i, &family) == B_OK; i++)
        families->AddItem(new BMenuItem(family, new BMessage(kMsgSampleChanged)));
    fFamily = new BMenuField(row(1, 10, 300), "FontFamily", "Font:", families);
    back->AddChild(fFamily);
    fSize = new BTextControl(row(1, 310), "FontSize", "Size:", "", new BMessage(kMsgSampleChanged));
    back->AddChild(fSize);
    fSample = new BStringView(row(2), "Sample", kSampleText);
    back->AddChild(fSample);

    fAntiAlias = new BCheckBox(row(3), "AntiAlias", "Anti-aliasing", nullptr);
    fFrame = new BCheckBox(row(4), "CurrentLineFrame", "Frame the current line", nullptr);
    fStayOnTop = new BCheckBox(row(5), "StayOnTop", "Stay on top", nullptr);
    fToolBar = new BCheckBox(row(6), "ToolBar", "Show the tool bar", nullptr);
    for (BView* box : {(BView*)fAntiAlias, (BView*)fFrame, (BView*)fStayOnTop, (BView*)fToolBar})
        back->AddChild(box);

    fReadEncoding = AddChoice(back, row(7), "ReadEncoding", "Reading encoding:", kReadEncodings);
    fWriteEncoding = AddChoice(back, row(8), "WriteEncoding", "New document encoding:", kEncodings);
    fLineEnd = AddChoice(back, row(9), "LineEnd", "New document line end:", kLineEnds);
    fTimeOffset = new BTextControl(row(10), "TimeOffset", "Stamp offset (ms):", "", nullptr);
    fInterval = new BTextControl(row(11), "Interval", "Timer interval (µs):", "", nullptr);
    back->AddChild(fTimeOffset);
    back->AddChild(fInterval);

    BuildColors(back);

    float top = kHeight - 34;
    back->AddChild(new BButton(BRect(10, top, 90, top + 24), "Revert", "Revert",
        new BMessage(kMsgRevert)));
    back->AddChild(new BButton(BRect(kWidth - 180, top, kWidth - 100, top + 24), "Cancel",
        "Cancel", new BMessage(kMsgCancel)));
    auto* ok = new BButton(BRect(kWidth - 90, top, kWidth - 10, top + 24), "OK", "OK",
        new BMessage(kMsgOK));
    back->AddChild(ok);
    SetDefaultButton(ok);
}

void TVorlanePrefWin::BuildColors(BView* parent)
{
    float width = (kWidth - 20) / 5;
    for (int32 i = 0; i < 5; i++) {
        auto* message = new BMessage(kMsgColorChosen);
        message->AddInt32("index", i);
        fColorChoices[size_t(i)] = new BRadioButton(
            row(12, 10 + i * width, 10 + (i + 1) * width - 4), kColorNames[i], kColorNames[i],
            message);
        parent->AddChild(fColorChoices[size_t(i)]);
    }
    width = (kWidth - 20) / 3;
    for (int32 i = 0; i < 3; i++) {
        fComponents[size_t(i)] = new BTextControl(
            row(13, 10 + i * width, 10 + (i + 1) * width - 8), kComponentNames[i],
            kComponentNames[i], "", new BMessage(kMsgSampleChanged));
        parent->AddChild(fComponents[size_t(i)]);
    }
    BRect preview = row(14);
    preview.bottom = preview.top + 2 * kRow + 8;
    fPreview = new TVorlanePreviewView(preview);
    parent->AddChild(fPreview);
}

void TVorlanePrefWin::CommitColor()
{
    rgb_color* color = color_of(&fEditing, fColor);
    uint8* parts[] = {&color->red, &color->green, &color->blue};
    for (size_t i = 0; i < 3; i++) {
        int32 value = typed_number(fComponents[i], int32(*parts[i]));
        if (value >= 0 && value <= 255)
            *parts[i] = uint8(value);
    }
}

void TVorlanePrefWin::ShowColor(int32 index)
{
    fColor = index;
    fColorChoices[size_t(index)]->SetValue(B_CONTROL_ON);
    rgb_color color = *color_of(&fEditing, index);
    uint8 parts[] = {color.red, color.green, color.blue};
    for (size_t i = 0; i < 3; i++)
        fComponents[i]->SetText(std::to_string(parts[i]).c_str());
}

void TVorlanePrefWin::Open(const TPref& prefs, bool beside, BRect frame)
{
    fShown = prefs;
    ShowPrefs(prefs);
    BRect screen = BScreen().Frame();
    if (beside)
        MoveTo(frame.right + 10, frame.top);
    else
        MoveTo((screen.Width() - kWidth) / 2, (screen.Height() - kHeight) / 2);
    if (IsHidden())
        Show();
    Activate();
}

void TVorlanePrefWin::ShowPrefs(const TPref& prefs)
{
    for (const auto& [name, path] : fLanguages) {
        if (path == prefs.langFile || (!path.empty() && prefs.langFile.ends_with("/" + path))
            || (!prefs.langFile.empty() && path.ends_with("/" + prefs.langFile)))
            mark_item(fLanguage, name.c_str());
    }
    mark_item(fFamily, prefs.fontFamily);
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
    fEditing = prefs;
    ShowColor(fColor);
    UpdateSample();
}

TPref TVorlanePrefWin::EditedPrefs() const
{
    TPref edited = fShown;
    TPref colors = fEditing;
    for (int32 i = 0; i < 5; i++)
        *color_of(&edited, i) = *color_of(&colors, i);
    if (BMenuItem* language = fLanguage->Menu()->FindMarked()) {
        auto found = fLanguages.find(language->Label());
        if (found != fLanguages.end())
            edited.langFile = found->second;
    }
    if (BMenuItem* family = fFamily->Menu()->FindMarked())
        edited.SetFontFamily(family->Label());
    float size = typed_number(fSize, edited.fontSize);
    if (size > 0)
        edited.fontSize = size;
    edited.antiAlias = fAntiAlias->Value() == B_CONTROL_ON;
    edited.activeFrame = fFrame->Value() == B_CONTROL_ON;
    edited.stayOnTop = fStayOnTop->Value() == B_CONTROL_ON;
    edited.showToolBar = fToolBar->Value() == B_CONTROL_ON;
    edited.readEncoding = marked_value(fReadEncoding, edited.readEncoding);
    edited.writeEncoding = marked_value(fWriteEncoding, edited.writeEncoding);
    edited.writeCRType = marked_value(fLineEnd, edited.writeCRType);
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
        font.SetFamilyAndStyle(family->Label(), nullptr);
    float size = typed_number(fSize, 0.0f);
    font.SetSize(size > 0 ? size : fShown.fontSize);
    fSample->SetFont(&font);
    fSample->Invalidate();
    CommitColor();
    fPreview->SetPrefs(EditedPrefs());
}

void TVorlanePrefWin::Accept()
{
    CommitColor();
    TPref edited = EditedPrefs();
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
        if (before.FindData(name, type, &was, &wasSize) == B_OK && nowSize == wasSize
            && std::memcmp(now, was, size_t(nowSize)) == 0)
            continue;
        changed.AddData(name, type, now, nowSize, type != B_STRING_TYPE);
    }
    fShown = edited;
    if (!changed.IsEmpty() && fTarget != nullptr && fTarget->Looper() != nullptr)
        fTarget->Looper()->PostMessage(&changed, fTarget);
    Hide();
}

void TVorlanePrefWin::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgOK:
        Accept();
        break;
    case kMsgCancel:
        ShowPrefs(fShown);
        Hide();
        break;
    case kMsgRevert:
        ShowPrefs(fShown);
        break;
    case kMsgSampleChanged:
        UpdateSample();
        break;
    case kMsgColorChosen: {
        int32 index = 0;
        message->FindInt32("index", &index);
        CommitColor();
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
    if (!IsHidden()) {
        PostMessage(kMsgCancel);
        return false;
    }
    return true;
}
