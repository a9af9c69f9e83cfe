/*
 * Gives list rows their default measurements, taken from a font and the owning view.
 */
#include <interface/ListItem.h>

#include <cmath>
#include <interface/Font.h>
#include <interface/View.h>

BListItem::BListItem(uint32 outlineLevel, bool expanded)
    : fOutlineLevel(outlineLevel), fExpanded(expanded)
{
}

BListItem::~BListItem() = default;

void BListItem::Update(BView* owner, const BFont* font)
{
    // Its fields start at 0, so with neither font nor owner the row gets height 0.
    font_height height;
    if (font != nullptr)
        font->GetHeight(&height);
    else if (owner != nullptr)
        owner->GetFontHeight(&height);
    fHeight = std::ceil(height.ascent + height.descent + height.leading);
    fWidth = owner != nullptr ? owner->Bounds().Width() : 0;
}
