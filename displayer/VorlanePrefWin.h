#pragma once

#include <interface/Window.h>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/LLT.h"
#include "core/Pref.h"

class BCheckBox;
class BControl;
class BMenuField;
class BRadioButton;
class TVorlanePreviewView;
class BStringView;
class BTextControl;

// The preferences window shared by the editor and the Displayer. It shows the
// preferences it was given; OK sends the keys the user changed to its target
// in a kMsgPrefsEdited message and hides, Cancel (or Escape) puts the shown
// values back and hides, Revert only puts them back. Closing it cancels. Its lyrics button asks
// the target for the lyrics display with kMsgShowLyrics.
class TVorlanePrefWin : public BWindow {
public:
    static constexpr uint32 kMsgPrefsEdited = 'Dped';
    static constexpr uint32 kMsgShowLyrics = 'Dsly';

    // languages: the language names offered, each with the "LLTF" value that
    // chooses it; texts: the language the window is labelled in.
    TVorlanePrefWin(BHandler* target, const std::map<std::string, std::string>& languages,
        const TLLT& texts);

    // Shows prefs, placed beside frame when beside is true, else centred.
    void Open(const TPref& prefs, bool beside, BRect frame);
    // Labels every part of the window in the language of texts.
    void SetLanguage(const TLLT& texts);
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    struct Choice {
        BMenuField* field;
        const char* labelKey;
        const char* itemKeyPrefix;
    };

    void Build();
    BMenuField* AddChoice(BView* parent, BRect frame, const char* name, const char* labelKey,
        const char* itemKeyPrefix, const std::vector<int32>& values);
    template <typename Control>
    Control* Labelled(Control* control, const char* labelKey);
    void AlignLabels();
    void ShowPrefs(const TPref& prefs);
    TPref EditedPrefs() const;
    void UpdateSample();
    void BuildColors(BView* parent);
    // The colour the user is editing, with the typed components put in.
    void CommitColor();
    void ShowColor(int32 index);
    void Accept();

    BHandler* fTarget;
    std::map<std::string, std::string> fLanguages; // language name -> "LLTF" value
    TLLT fTexts;
    TPref fShown;
    std::vector<std::pair<BControl*, const char*>> fControls; // with their label keys
    std::vector<Choice> fChoices;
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
