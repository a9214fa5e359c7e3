#pragma once

#include "filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace Veldrane::Kelmora::Harness
{

// Pole analysis of a coefficient set, in extended precision. The tone stack's poles crowd
// around z = 1, where the roots of the plain cubic are ill-conditioned; each cubic is
// therefore solved for w = z - centre, whose coefficients are formed from the stored ones
// without rounding (single-precision coefficients fit exactly), so the roots near the
// centre keep their precision.

using Extended = long double;
using ExtendedComplex = std::complex<Extended>;
using Roots = std::array<ExtendedComplex, 3>;

// The roots of w³ + c2·w² + c1·w + c0: one real root, the other two from the deflated
// quadratic, all three then polished by Newton's method on the cubic itself.
inline Roots monicCubicRoots(Extended c2, Extended c1, Extended c0)
{
    const auto cubic = [&](auto w) { return ((w + c2) * w + c1) * w + c0; };
    const auto slope = [&](auto w) { return (Extended(3) * w + Extended(2) * c2) * w + c1; };

    // Newton's method from 0, kept inside a bracket that shrinks with every step and falls
    // back to halving it. Every root lies within Cauchy's bound; the cubic is negative far to
    // the left.
    Extended hi = 1 + std::max({std::fabs(c2), std::fabs(c1), std::fabs(c0)});
    Extended lo = -hi;
    Extended r = 0;
    for (int step = 0; step < 400; ++step)
    {
        const Extended value = cubic(r);
        if (value == 0)
            break;
        (value < 0 ? lo : hi) = r;
        const Extended newton = r - value / slope(r);
        const Extended next = newton > lo && newton < hi ? newton : lo + (hi - lo) / 2;
        if (next <= lo || next >= hi || next == r)
            break;
        r = next;
    }
    const Extended p = c2 + r, q = c1 + r * p; // w² + p·w + q
    const Extended half = -p / 2, discriminant = half * half - q;
    Roots roots{ExtendedComplex(r)};
    if (discriminant >= 0)
    {
        const Extended far = half + std::copysign(std::sqrt(discriminant), half);
        roots[1] = far;
        roots[2] = far != 0 ? q / far : 0;
    }
    else
    {
        roots[1] = {half, std::sqrt(-discriminant)};
        roots[2] = std::conj(roots[1]);
    }
    for (ExtendedComplex& root : roots)
    {
        ExtendedComplex value = cubic(root);
        for (int step = 0; step < 4; ++step)
        {
            const ExtendedComplex d = slope(root);
            if (d == ExtendedComplex(0))
                break;
            const ExtendedComplex next = root - value * std::conj(d) / std::norm(d);
            const ExtendedComplex nextValue = cubic(next);
            if (std::norm(nextValue) >= std::norm(value))
                break;
            root = next;
            value = nextValue;
        }
    }
    return roots;
}

// A root z = centre + w of a cubic, with w kept apart so that |z| near 1 keeps its precision.
struct Root
{
    int centre; // +1 or -1
    ExtendedComplex offset;

    ExtendedComplex z() const { return Extended(centre) + offset; }
    // |z|² − 1, formed without cancelling against the centre.
    Extended radiusSquaredMinusOne() const
    {
        const Extended u = offset.real(), v = offset.imag();
        return 2 * centre * u + u * u + v * v;
    }
    // |z| − 1: positive outside the unit circle.
    Extended radiusMinusOne() const
    {
        const Extended excess = radiusSquaredMinusOne();
        return excess / (1 + std::sqrt(1 + excess));
    }
};

// The roots of z³ + a1·z² + a2·z + a3, solved around `centre` (+1 or -1).
inline std::array<Root, 3> cubicRootsAround(int centre, Extended a1, Extended a2, Extended a3)
{
    const Extended s = centre;
    const Roots w = monicCubicRoots(a1 + 3 * s, 3 + 2 * s * a1 + a2, s + a1 + s * a2 + a3);
    return {Root{centre, w[0]}, Root{centre, w[1]}, Root{centre, w[2]}};
}

// With Low 0 and Mid 1 the third-order terms of the network vanish, and the bilinear design
// puts a pole at z = -1 together with a zero there that cancels it.
inline constexpr Extended kCancelDistance = 1e-6;

template <typename Real> bool hasZeroNearMinusOne(const CoefficientSet<Real>& c)
{
    const Extended b0 = c.b0;
    for (const Root& zero : cubicRootsAround(-1, c.b1 / b0, c.b2 / b0, c.b3 / b0))
        if (std::abs(zero.offset) < kCancelDistance)
            return true;
    return false;
}

// How far the outermost pole of the set lies outside the unit circle (negative: inside). A
// pole within kCancelDistance of -1 that a zero as close to -1 cancels is left out.
template <typename Real> Extended outermostPole(const CoefficientSet<Real>& c)
{
    Extended outermost = -1;
    for (const Root& pole : cubicRootsAround(1, c.a1, c.a2, c.a3))
    {
        if (std::abs(pole.z() + Extended(1)) < kCancelDistance && hasZeroNearMinusOne(c))
            continue;
        outermost = std::max(outermost, pole.radiusMinusOne());
    }
    return outermost;
}

// The same for the design that `filter` runs.
inline Extended outermostPole(const Filter& filter)
{
    return filter.runsPrecise() ? outermostPole(filter.preciseCoefficients)
                                : outermostPole(filter.coefficients);
}

} // namespace Veldrane::Kelmora::Harness
