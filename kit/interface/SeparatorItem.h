#pragma once

#include <interface/MenuItem.h>

// A line between groups of menu items; never chosen.
class BSeparatorItem : public BMenuItem {
public:
    BSeparatorItem();
    explicit BSeparatorItem(BMessage* archive);
    ~BSeparatorItem() override;

    static BArchivable* Instantiate(BMessage* from);
    void SetEnabled(bool enabled) override;
    bool IsSeparator() const override { return true; }
};
