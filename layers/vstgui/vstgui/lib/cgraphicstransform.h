/*
 * A 2D affine transform kept as a plain constexpr value. translate and scale change the transform
 * in place so that the new step applies after the existing mapping, and operator* composes two
 * transforms. transform maps points, or gives the bounding box of a mapped rectangle, and inverse
 * undoes the mapping.
 */
#pragma once

#include "crect.h"

namespace VSTGUI
{

// A 2D affine transform: x' = m11 x + m12 y + dx, y' = m21 x + m22 y + dy. Plain value type.
struct CGraphicsTransform
{
    constexpr CGraphicsTransform() = default;
    constexpr CGraphicsTransform(double m11, double m12, double m21, double m22, double dx,
                                 double dy)
        : m11(m11), m12(m12), m21(m21), m22(m22), dx(dx), dy(dy)
    {
    }

    constexpr CGraphicsTransform& translate(double tx, double ty)
    {
        // The offset is added after the linear part, so the translation comes after whatever the
        // transform already does.
        dx += tx;
        dy += ty;
        return *this;
    }
    constexpr CGraphicsTransform& translate(const CPoint& p) { return translate(p.x, p.y); }
    // Both rows are scaled, offsets included, so the scaling applies last; for example,
    // translate(10, 0) then scale(2, 2) maps (0,0) to (20,0).
    constexpr CGraphicsTransform& scale(double sx, double sy)
    {
        m11 *= sx;
        m12 *= sx;
        dx *= sx;
        m21 *= sy;
        m22 *= sy;
        dy *= sy;
        return *this;
    }

    // this applied after t.
    constexpr CGraphicsTransform operator*(const CGraphicsTransform& t) const
    {
        // This is the 3x3 matrix product. The new offset is this transform's linear part applied
        // to t's offset, plus this transform's own offset.
        return {m11 * t.m11 + m12 * t.m21,    m11 * t.m12 + m12 * t.m22,
                m21 * t.m11 + m22 * t.m21,    m21 * t.m12 + m22 * t.m22,
                m11 * t.dx + m12 * t.dy + dx, m21 * t.dx + m22 * t.dy + dy};
    }

    constexpr CPoint transform(const CPoint& p) const
    {
        return {m11 * p.x + m12 * p.y + dx, m21 * p.x + m22 * p.y + dy};
    }
    // Bounding box of the transformed corners.
    constexpr CRect transform(const CRect& r) const
    {
        // All four corners are needed because under rotation or shear any corner can become the
        // extreme one.
        const CPoint a = transform(r.getTopLeft());
        const CPoint b = transform(r.getBottomRight());
        const CPoint c = transform(CPoint(r.right, r.top));
        const CPoint d = transform(CPoint(r.left, r.bottom));
        return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
                std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
    }

    constexpr CGraphicsTransform inverse() const
    {
        const double det = m11 * m22 - m12 * m21;
        // A singular matrix has no inverse, and the identity is returned instead.
        if (det == 0.)
            return {};
        const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
        // The inverse offset is minus the inverse linear part applied to the offset; a pure
        // translate(10, 5) inverts to (-10, -5).
        return {i11, i12, i21, i22, -(i11 * dx + i12 * dy), -(i21 * dx + i22 * dy)};
    }

    constexpr bool isIdentity() const
    {
        // This is exact floating-point equality, so a composite that is off by rounding does not
        // count as the identity.
        return m11 == 1. && m12 == 0. && m21 == 0. && m22 == 1. && dx == 0. && dy == 0.;
    }

    double m11{1.};
    double m12{0.};
    double m21{0.};
    double m22{1.};
    double dx{0.};
    double dy{0.};
};

} // namespace VSTGUI
