#pragma once

#include <string>
#include <interface/ListItem.h>

// A row that shows one line of text, with the selected rows highlighted.
class BStringItem : public BListItem {
public:
    explicit BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);

    void SetText(const char* text) { fText = text != nullptr ? text : ""; }
    const char* Text() const { return fText.c_str(); }

    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    void Update(BView* owner, const BFont* font) override;

private:
    std::string fText;
    float fBaseline = 0;
};
