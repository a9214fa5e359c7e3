/*
 * A plain 2D point value with in-place offsets and arithmetic operators; the mutators return *this
 * so calls chain, and the compound operators go through offset and offsetInverse.
 */
#pragma once

#include "vstguibase.h"

namespace VSTGUI
{

// A point in VSTGUI coordinates (y grows downwards). Plain value type.
struct CPoint
{
    constexpr CPoint() = default;
    constexpr CPoint(CCoord x, CCoord y) : x(x), y(y) {}

    constexpr CPoint& offset(CCoord dx, CCoord dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    constexpr CPoint& offset(const CPoint& p) { return offset(p.x, p.y); }
    // Subtracts: (5, 5) offset inverse by (2, 3) gives (3, 2).
    constexpr CPoint& offsetInverse(const CPoint& p) { return offset(-p.x, -p.y); }

    constexpr CPoint operator+(const CPoint& p) const { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-(const CPoint& p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr CPoint& operator+=(const CPoint& p) { return offset(p); }
    constexpr CPoint& operator-=(const CPoint& p) { return offsetInverse(p); }
    constexpr bool operator==(const CPoint& p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(const CPoint& p) const { return !(*this == p); }

    CCoord x{0.};
    CCoord y{0.};
};

} // namespace VSTGUI
