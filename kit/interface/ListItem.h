#pragma once

#include <support/SupportDefs.h>

class BFont;
class BRect;
class BView;

// One row of a list view. The list view asks it to measure itself (Update) when
// it is added and to draw itself (DrawItem) into the row's frame; its height
// decides where the rows below it start.
class BListItem {
public:
    explicit BListItem(uint32 outlineLevel = 0, bool expanded = true);
    virtual ~BListItem();

    float Height() const { return fHeight; }
    float Width() const { return fWidth; }
    void SetHeight(float height) { fHeight = height; }
    void SetWidth(float width) { fWidth = width; }
    bool IsSelected() const { return fSelected; }
    void Select() { fSelected = true; }
    void Deselect() { fSelected = false; }
    void SetEnabled(bool enabled) { fEnabled = enabled; }
    bool IsEnabled() const { return fEnabled; }
    uint32 OutlineLevel() const { return fOutlineLevel; }
    bool IsExpanded() const { return fExpanded; }
    void SetExpanded(bool expanded) { fExpanded = expanded; }

    // Draws the row into frame; complete asks for the background too, not only
    // what changes between the selected and the plain look.
    virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
    // Height from the font (ascent, descent and leading, rounded up); width the
    // owner's.
    virtual void Update(BView* owner, const BFont* font);

private:
    float fHeight = 0;
    float fWidth = 0;
    uint32 fOutlineLevel;
    bool fExpanded;
    bool fSelected = false;
    bool fEnabled = true;
};
