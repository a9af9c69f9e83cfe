#pragma once

#include <app/Application.h>

// Commands of the maker's applications' common Help menu.
constexpr uint32 kTVLUserInfoCommand = '_iui';
constexpr uint32 kTVLHelpCommand = '_hlp';
constexpr uint32 kTVLAuthorWebCommand = '_jaw';

// The maker's application: its Help menu's three commands go to three hooks.
class TTVLApp : public BApplication {
public:
    using BApplication::BApplication;
    ~TTVLApp() override = default;

    void MessageReceived(BMessage* message) override;

    virtual void MItemAuthorWebClicked() {}
    virtual void MItemHelpClicked() {}
    virtual void MItemUserInfoClicked() {}
};
