#pragma once

#include <app/MessageFilter.h>

// Sends the keys that dialogs take as shortcuts (Control held, Escape, Enter, the
// function keys) to a handler of its choice, or to its window, instead of the
// focus view, so plain typing still reaches text fields. Nothing is dropped.
class TSCFilter : public BMessageFilter {
public:
    explicit TSCFilter(BHandler* divertTo = nullptr);
    ~TSCFilter() override = default;

    filter_result Filter(BMessage* message, BHandler** target) override;

private:
    BHandler* fDivertTo;
};
