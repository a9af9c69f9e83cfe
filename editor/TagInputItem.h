#pragma once

#include <interface/Font.h>
#include <interface/ListItem.h>
#include <string>

// One line of the document as a row of the tag-input view, its time tag shown
// as it stands. The row keeps only the line's index: the text is the
// document's, read from the owning view as the row is drawn.
class TTagInputItem : public BListItem {
public:
    explicit TTagInputItem(int32 line = -1);
    ~TTagInputItem() override;

    // owner is the tag-input view that holds the row.
    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    // Keeps the owner's font height for every row's baseline; the font is
    // measured once for all rows, not again for each.
    void Update(BView* owner, const BFont* font) override;

    int32 Line() const { return fLine; }
    void SetLine(int32 line) { fLine = line; }
    // A row made among many in one block is let go with its block, not alone.
    bool InBlock() const { return fInBlock; }
    void SetInBlock() { fInBlock = true; }

private:
    // Marks the words of the selected row in the word-timing mode.
    static void DrawWords(BView* owner, BRect frame, const std::string& text);

    // Shared by all rows: they all draw in their view's one font.
    static font_height smFontH;
    static BFont smMeasuredFont;

    int32 fLine;
    bool fInBlock = false;
};
