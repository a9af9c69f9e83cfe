#pragma once

#include <support/SupportDefs.h>

// The codes exchanged by the plug-in object, the communication manager, the main
// window and the sibling Displayer.
enum : uint32 {
    // From the plug-in object.
    kMsgOpenMainWindow = 'Somr',
    kMsgCloseMainWindow = 'Scmr',
    kMsgOpenAbout = 'Spar',
    kMsgCloseAbout = 'Scar',
    kMsgOpenPrefs = 'Sppr',
    kMsgCloseFineTimeTag = 'Scfr',
    kMsgCloseCommonPrefs = 'Scsr',

    // From the main window and the communication manager itself.
    kMsgMainWindowClosed = 'mwcl',
    kMsgShowAbout = 'Soar',
    kMsgMenuPrefs = '_prf',
    kMsgFineTimeTag = 'fttg',
    kMsgFineTimeTagInput = 'fttr',
    kMsgTapTest = 'tapt',
    kMsgCommonPrefs = '_scp',
    kMsgHelp = '_hlp',
    kMsgAuthorWeb = '_jaw',
    kMsgNodeLanguageChanged = '_nlc',
    kMsgPlayerWindowMoved = 'Scwm',
    // The host's question before it quits, to the main window; the answer
    // ("quit", and "Resumed" when it follows a save), to the manager.
    kMsgHostQuitQuestion = 'Shqq',
    kMsgHostQuitAnswer = 'Shqa',

    // Between the two communication managers.
    kMsgCommManConnect = 'Scmc',
    kMsgShowPrefWindow = 'Sopr',
    // The editor's document as it changes, for the Displayer to show while it
    // is the playing song's lyrics (see TLyricsPreview), and the Displayer's
    // request for the whole of it.
    kMsgPreviewLines = 'Slpv',
    kMsgPreviewEnded = 'Slpe',
    kMsgPreviewWanted = 'Slpq',

    // Notices from the Displayer (and the common preferences).
    kMsgCommonPrefChanged = '_ipc',
    kMsgUserInfoChanged = '_sic',
    kMsgLanguageChanged = '_lgc',
    kMsgStayOnTopChanged = 'Spsc',
    kMsgStayOnTopChanged2 = 'Ssic',
    kMsgToolBarChanged = 'Splc',
    kMsgAppearanceChanged = 'Spac',
    kMsgDefaultStatusBar = 'Sedr',
    kMsgStatusBarText = 'Sssr',
    kMsgEncodingChanged = 'Spec',
    kMsgCRTypeChanged = 'Spcc',
    kMsgRefreshIntervalChanged = 'Sprc',
    kMsgTimeOffsetChanged = 'Sptc',
};

// The host's question, back at the main window after the save that the user
// chose to make first.
constexpr const char* kResumedField = "Resumed";

// The pointer field of the handshake: the sender's communication manager.
constexpr const char* kCommManField = "CSCommMan";
