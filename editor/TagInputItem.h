#pragma once

#include <interface/Font.h>
#include <interface/ListItem.h>
#include <string>

// One line of the document as a row of the tag-input view, its time tag shown
// as it stands.
class TTagInputItem : public BListItem {
public:
    explicit TTagInputItem(const std::string& text);
    ~TTagInputItem() override;

    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    // Keeps the owner's font height for every row's baseline.
    void Update(BView* owner, const BFont* font) override;

    std::string Text() const { return fText; }
    void SetText(const std::string& text) { fText = text; }

private:
    // Shared by all rows: they all draw in their view's one font.
    static font_height smFontH;

    std::string fText;
};
