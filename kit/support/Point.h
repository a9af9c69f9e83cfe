/*
 * Holds a pair of float coordinates with arithmetic that treats x and y separately.
 */
#pragma once

#include <support/SupportDefs.h>

// A point in a view's or the screen's coordinate system.
class BPoint {
public:
    float x = 0;
    float y = 0;

    constexpr BPoint() = default;
    constexpr BPoint(float px, float py) : x(px), y(py) {}

    void Set(float px, float py) { x = px; y = py; }

    BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
    BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
    BPoint operator-() const { return BPoint(-x, -y); }
    BPoint& operator+=(const BPoint& other) { x += other.x; y += other.y; return *this; }
    BPoint& operator-=(const BPoint& other) { x -= other.x; y -= other.y; return *this; }
    // Compares the floats exactly, so points that should coincide can differ by rounding, and a
    // point with a NaN coordinate is unequal even to itself.
    bool operator==(const BPoint& other) const = default;
    bool operator!=(const BPoint& other) const = default;

    // Limits the point to a rectangle.
    void ConstrainTo(const class BRect& rect);
};

// Being constexpr, it can be defined in a header that many sources include.
constexpr BPoint B_ORIGIN(0, 0);
