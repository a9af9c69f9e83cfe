#pragma once

#include <interface/Window.h>
#include <array>
#include <map>
#include <string>

#include "plugin/core/Pref.h"

class BCheckBox;
class BMenuField;
class BRadioButton;
class TVorlanePreviewView;
class BStringView;
class BTextControl;

// The preferences window shared by the editor and the Displayer. It shows the
// preferences it was given; OK sends the keys the user changed to its target
// in a kMsgPrefsEdited message and hides, Cancel puts the shown values back and
// hides, Revert only puts them back. Closing it cancels.
class TVorlanePrefWin : public BWindow {
public:
    static constexpr uint32 kMsgPrefsEdited = 'Dped';

    // languageFolder holds the ".llt" files offered.
    TVorlanePrefWin(BHandler* target, const std::string& languageFolder);

    // Shows prefs, placed beside frame when beside is true, else centred.
    void Open(const TPref& prefs, bool beside, BRect frame);
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    void Build();
    BMenuField* AddChoice(BView* parent, BRect frame, const char* name, const char* label,
        const std::map<std::string, int32>& choices);
    void ShowPrefs(const TPref& prefs);
    TPref EditedPrefs() const;
    void UpdateSample();
    void BuildColors(BView* parent);
    // The colour the user is editing, with the typed components put in.
    void CommitColor();
    void ShowColor(int32 index);
    void Accept();

    BHandler* fTarget;
    std::string fLanguageFolder;
    std::map<std::string, std::string> fLanguages; // language name -> file path
    TPref fShown;
    BMenuField* fLanguage = nullptr;
    BMenuField* fFamily = nullptr;
    BTextControl* fSize = nullptr;
    BStringView* fSample = nullptr;
    BCheckBox* fAntiAlias = nullptr;
    BCheckBox* fFrame = nullptr;
    BCheckBox* fStayOnTop = nullptr;
    BCheckBox* fToolBar = nullptr;
    BMenuField* fReadEncoding = nullptr;
    BMenuField* fWriteEncoding = nullptr;
    BMenuField* fLineEnd = nullptr;
    BTextControl* fTimeOffset = nullptr;
    BTextControl* fInterval = nullptr;
    TPref fEditing; // what the colour controls and the preview show
    int32 fColor = 0;
    std::array<BRadioButton*, 5> fColorChoices {};
    std::array<BTextControl*, 3> fComponents {};
    TVorlanePreviewView* fPreview = nullptr;
};
