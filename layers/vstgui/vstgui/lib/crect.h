/*
 * An axis-aligned rectangle stored as four edges; width, height, size and centre are derived from
 * them. Mutators work in place and return *this: offset and moveTo keep the size, inset and extend
 * change it on both sides, bound and unite combine two rectangles. Containment is half-open, so
 * rectangles that share an edge share no point.
 */
#pragma once

#include "cpoint.h"
#include <algorithm>

namespace VSTGUI
{

// An axis-aligned rectangle; right and bottom are exclusive edges. Plain value type.
struct CRect
{
    constexpr CRect() = default;
    constexpr CRect(CCoord left, CCoord top, CCoord right, CCoord bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
    // The second point is a size, not a corner: (10, 10) and (5, 5) give right and bottom 15.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y)
    {
    }

    constexpr CCoord getWidth() const { return right - left; }
    constexpr CCoord getHeight() const { return bottom - top; }
    constexpr CRect& setWidth(CCoord width)
    {
        right = left + width;
        return *this;
    }
    constexpr CRect& setHeight(CCoord height)
    {
        bottom = top + height;
        return *this;
    }
    constexpr CPoint getTopLeft() const { return {left, top}; }
    constexpr CPoint getBottomRight() const { return {right, bottom}; }
    constexpr CPoint getSize() const { return {getWidth(), getHeight()}; }
    // Example: (0, 0, 10, 4) has its centre at (5, 2).
    constexpr CPoint getCenter() const { return {left + getWidth() / 2., top + getHeight() / 2.}; }
    constexpr CRect& setTopLeft(const CPoint& p)
    {
        left = p.x;
        top = p.y;
        return *this;
    }
    constexpr CRect& setSize(const CPoint& size)
    {
        right = left + size.x;
        bottom = top + size.y;
        return *this;
    }

    constexpr CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    constexpr CRect& offset(const CPoint& p) { return offset(p.x, p.y); }
    constexpr CRect& offsetInverse(const CPoint& p) { return offset(-p.x, -p.y); }
    // Moves the rectangle so that its top-left corner is at (x, y).
    constexpr CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    constexpr CRect& moveTo(const CPoint& p) { return moveTo(p.x, p.y); }
    // Both sides move: inset(8, 0) on 0..100 gives 8..92; negative amounts grow it, as extend
    // does.
    constexpr CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    constexpr CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }

    // Zero or negative width or height makes it empty.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool pointInside(const CPoint& p) const
    {
        // With (0, 0, 10, 10), (0, 0) is inside and (10, 5) is not.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool rectOverlap(const CRect& r) const
    {
        // Rectangles that only touch at an edge do not overlap.
        return right > r.left && left < r.right && bottom > r.top && top < r.bottom;
    }
    // Intersection; an empty result keeps zero width or height.
    constexpr CRect& bound(const CRect& r)
    {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        // Keeping right at least left gives an empty result: (0, 0, 10, 10) bound by (20, 0, 30,
        // 10) has left and right both 20.
        right = std::max(left, std::min(right, r.right));
        bottom = std::max(top, std::min(bottom, r.bottom));
        return *this;
    }
    // Smallest rectangle holding both; an empty rectangle adds nothing.
    constexpr CRect& unite(const CRect& r)
    {
        // Uniting with an empty rectangle leaves this one unchanged.
        if (r.isEmpty())
            return *this;
        // An empty rectangle is replaced by the other one rather than stretched to hold it.
        if (isEmpty())
            return *this = r;
        left = std::min(left, r.left);
        top = std::min(top, r.top);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
        return *this;
    }

    constexpr bool operator==(const CRect& r) const
    {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    constexpr bool operator!=(const CRect& r) const { return !(*this == r); }

    CCoord left{0.};
    CCoord top{0.};
    CCoord right{0.};
    CCoord bottom{0.};
};

} // namespace VSTGUI
