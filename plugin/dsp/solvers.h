#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace Veldrane::Kelmora
{

// The small solvers the designs and their checks share: a cubic's roots and a 3×3 system.
namespace Solve
{

using Complex = std::complex<double>;

// Newton's steps on a polynomial from a root estimate while they shrink its value.
template <typename T, typename Value, typename Slope> T polish(T root, Value value, Slope slope)
{
    auto at = value(root);
    for (int step = 0; step < 3; ++step)
    {
        const auto d = slope(root);
        if (d == decltype(d)(0))
            break;
        const T next = root - at / d;
        const auto nextAt = value(next);
        if (!(std::norm(nextAt) < std::norm(at)))
            break;
        root = next;
        at = nextAt;
    }
    return root;
}

// The roots of w³ + e2·w² + e1·w + e0: one real root by Newton's method inside a bracket that
// shrinks with every step (halving it where Newton leaves it), the other two from the deflated
// quadratic, all three then polished on the cubic itself. Whether all three are real.
inline bool cubicRoots(double e2, double e1, double e0, Complex roots[3])
{
    const auto cubic = [&](auto w) { return ((w + e2) * w + e1) * w + e0; };
    const auto slope = [&](auto w) { return (3.0 * w + 2.0 * e2) * w + e1; };
    // Every root lies within Cauchy's bound; the cubic is negative far to the left.
    double hi = 1 + std::max({std::fabs(e2), std::fabs(e1), std::fabs(e0)});
    double lo = -hi;
    double r = 0;
    for (int step = 0; step < 200; ++step)
    {
        const double value = cubic(r);
        if (value == 0)
            break;
        (value < 0 ? lo : hi) = r;
        const double newton = r - value / slope(r);
        const double next = newton > lo && newton < hi ? newton : lo + (hi - lo) / 2;
        if (next <= lo || next >= hi || next == r)
            break;
        r = next;
    }
    const double p = e2 + r, q = e1 + r * p; // the rest: w² + p·w + q
    const double half = -p / 2, discriminant = half * half - q;
    roots[0] = r;
    if (discriminant >= 0)
    {
        const double far = half + std::copysign(std::sqrt(discriminant), half);
        roots[1] = polish(far, cubic, slope);
        roots[2] = polish(far != 0 ? q / far : 0, cubic, slope);
        return true;
    }
    roots[1] = polish(Complex(half, std::sqrt(-discriminant)), cubic, slope);
    roots[2] = std::conj(roots[1]);
    return false;
}

// Solves m·v = r by Gaussian elimination with partial pivoting.
inline std::array<double, 3> linear3(std::array<std::array<double, 3>, 3> m,
                                     std::array<double, 3> r)
{
    for (int col = 0; col < 3; ++col)
    {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                pivot = row;
        std::swap(m[col], m[pivot]);
        std::swap(r[col], r[pivot]);
        if (m[col][col] == 0)
            return {0, 0, 0};
        for (int row = col + 1; row < 3; ++row)
        {
            const double f = m[row][col] / m[col][col];
            for (int k = col; k < 3; ++k)
                m[row][k] -= f * m[col][k];
            r[row] -= f * r[col];
        }
    }
    std::array<double, 3> v{};
    for (int row = 2; row >= 0; --row)
    {
        double sum = r[row];
        for (int k = row + 1; k < 3; ++k)
            sum -= m[row][k] * v[k];
        v[row] = sum / m[row][row];
    }
    return v;
}

} // namespace Solve

} // namespace Veldrane::Kelmora
