/*
 * Stores a rectangle as four float edges and computes on them directly, without reordering swapped
 * edges. An object may therefore hold right < left or bottom < top; IsValid() tells such a
 * rectangle apart, and a default-constructed one starts out that way. Moves and insets change the
 * edges in place, while the Copy forms work on a copy and leave the original alone.
 * BPoint::ConstrainTo is defined here because it needs the complete BRect.
 */
#pragma once

#include <algorithm>
#include <support/Point.h>

// A rectangle whose right and bottom edges are inclusive: a rectangle from 0 to 9
// covers ten pixels, and Width() is right - left.
class BRect {
public:
    float left = 0;
    float top = 0;
    float right = -1;
    float bottom = -1;

    constexpr BRect() = default;
    constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr BRect(BPoint leftTop, BPoint rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

    void Set(float l, float t, float r, float b) { left = l; top = t; right = r; bottom = b; }

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    // The conversion truncates toward zero: edges 0 and 9.7 give 9.
    int32 IntegerWidth() const { return int32(right - left); }
    int32 IntegerHeight() const { return int32(bottom - top); }
    bool IsValid() const { return left <= right && top <= bottom; }

    BPoint LeftTop() const { return BPoint(left, top); }
    BPoint RightBottom() const { return BPoint(right, bottom); }
    BPoint LeftBottom() const { return BPoint(left, bottom); }
    BPoint RightTop() const { return BPoint(right, top); }

    void OffsetBy(float dx, float dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetBy(BPoint delta) { OffsetBy(delta.x, delta.y); }
    void OffsetTo(float x, float y) { OffsetBy(x - left, y - top); }
    void OffsetTo(BPoint where) { OffsetTo(where.x, where.y); }
    // Negative amounts grow the rectangle. Insetting 0..9 by 5 gives 5..4, which IsValid()
    // rejects.
    void InsetBy(float dx, float dy) { left += dx; right -= dx; top += dy; bottom -= dy; }
    BRect OffsetByCopy(float dx, float dy) const { BRect r = *this; r.OffsetBy(dx, dy); return r; }
    BRect OffsetToCopy(float x, float y) const { BRect r = *this; r.OffsetTo(x, y); return r; }
    BRect InsetByCopy(float dx, float dy) const { BRect r = *this; r.InsetBy(dx, dy); return r; }

    bool Contains(BPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    bool Contains(const BRect& r) const
    {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    bool Intersects(const BRect& r) const
    {
        // Edges are inclusive, so 0..9 and 9..20 intersect in one pixel column, while 0..9 and
        // 10..20 do not.
        return IsValid() && r.IsValid() && r.left <= right && r.right >= left && r.top <= bottom
            && r.bottom >= top;
    }
    BRect operator&(const BRect& r) const
    {
        // Disjoint operands give an invalid result: 0..9 with 20..29 yields left 20 and right 9.
        return BRect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
            std::min(bottom, r.bottom));
    }
    BRect operator|(const BRect& r) const
    {
        return BRect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
            std::max(bottom, r.bottom));
    }
    bool operator==(const BRect& other) const = default;
    bool operator!=(const BRect& other) const = default;
    BRect& operator&=(const BRect& r) { return *this = *this & r; }
    BRect& operator|=(const BRect& r) { return *this = *this | r; }
    BPoint Center() const { return BPoint((left + right) / 2, (top + bottom) / 2); }
};

inline void BPoint::ConstrainTo(const BRect& rect)
{
    // std::clamp needs a low bound that is not above the high one. The max keeps to that for an
    // inverted rectangle, where the coordinate lands on left or top.
    x = std::clamp(x, rect.left, std::max(rect.left, rect.right));
    y = std::clamp(y, rect.top, std::max(rect.top, rect.bottom));
}
