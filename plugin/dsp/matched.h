#pragma once

#include "network.h"
#include "solvers.h"

#include <array>
#include <cmath>
#include <complex>

namespace Veldrane::Kelmora
{

namespace ToneStack
{

// The matched design: the network's poles mapped exactly (z = e^{sT}), a zero at z = 1 since
// the network blocks DC, and two zeros fitted so that the magnitude follows the network's to
// 18 kHz, where the bilinear transform bends the top octave towards Nyquist. Same order, same
// form, same cost a sample. Designed in double precision only: the normal equations square the
// fit's condition, and the poles near z = 1 need every digit.
namespace Matched
{

using Complex = std::complex<double>;

// The frequencies the magnitude is fitted at: log-spaced from kLowest to kHighest, or to
// kHighestOfNyquist of Nyquist where that lies lower. Fitted to 20 kHz, the worst error up to
// 15 kHz at 44.1 kHz was 0.41 dB; to 18 kHz it is 0.24 dB, and 0.35 dB at 20 kHz.
inline constexpr int kFitPoints = 11;
inline constexpr double kLowest = 30;
inline constexpr double kHighest = 18000;
inline constexpr double kHighestOfNyquist = 0.9;

// |1 − p·e^{−jw}|² for a real pole p, written with y = 1 − cos w so that poles near z = 1 keep
// their precision at low frequencies.
inline double poleFactor(double p, double y)
{
    return (1 - p) * (1 - p) + 2 * p * y;
}

// The network's poles in z. With u = 1/s they solve u³ + d1·u² + d2·u + d3 = 0, which stays
// well defined as d3 → 0 (Low 0 / Mid 1): the fast pole's u goes to 0 and its z to 0. Answers
// false for poles that are not all real and negative, which no setting of the network has.
inline bool poles(const AnalogNetwork& net, double samplePeriod, std::array<double, 3>& z)
{
    Complex u[3];
    if (!Solve::cubicRoots(net.d1, net.d2, net.d3, u))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        const double root = u[i].real();
        if (!(root <= 0))
            return false;
        z[size_t(i)] = root == 0 ? 0 : std::exp(samplePeriod / root);
    }
    return true;
}

// The zero ζ inside the unit circle whose factor |1 − ζ·e^{−jw}|² = (1 − ζ)² + 2ζ·y vanishes at
// y = 1/q, for a root q of the fit in 1/y: q·ζ² − 2(q − 1)·ζ + q = 0, whose roots multiply to
// 1. A real q at or above 1/2 is a root of the fit inside the band (0 < y ≤ 2), where R would
// turn negative and no factor exists.
inline bool zeroOf(Complex q, Complex& zeta)
{
    if (q.imag() == 0 && q.real() >= 0.5)
        return false;
    const Complex root = std::sqrt(1.0 - 2.0 * q);
    const Complex plus = (q - 1.0) + root, minus = (q - 1.0) - root;
    zeta = q / (std::abs(plus) > std::abs(minus) ? plus : minus);
    return std::abs(zeta) < 1;
}

// The magnitude the two fitted zeros must give, squared, at `frequency` Hz, y = 1 − cos w: the
// network's |H|² there, times |A(e^{jw})|², over |1 − e^{−jw}|² = 2·y.
inline double target(const AnalogNetwork& net, const std::array<double, 3>& z, double frequency,
                     double y)
{
    const double analog = analogMagnitude(net, frequency);
    return analog * analog * poleFactor(z[0], y) * poleFactor(z[1], y) * poleFactor(z[2], y) /
           (2 * y);
}

// Fits R(y) = p0 + p1·y + p2·y² to the target's squared magnitude at the fit frequencies, in
// relative error; answers false where the system is singular or not finite.
inline bool fit(const AnalogNetwork& net, const std::array<double, 3>& z, double samplePeriod,
                std::array<double, 3>& p)
{
    const double nyquist = 0.5 / samplePeriod;
    const double highest = std::fmin(kHighest, kHighestOfNyquist * nyquist);
    const double ratio = std::pow(highest / kLowest, 1.0 / (kFitPoints - 1));
    std::array<std::array<double, 3>, 3> m{};
    std::array<double, 3> r{};
    double f = kLowest;
    for (int i = 0; i < kFitPoints; ++i, f *= ratio)
    {
        const double w = 6.283185307179586 * f * samplePeriod;
        const double half = std::sin(w / 2);
        const double y = 2 * half * half;
        const double t = target(net, z, f, y);
        const std::array<double, 3> row{1 / t, y / t, y * y / t};
        for (size_t j = 0; j < 3; ++j)
        {
            for (size_t k = 0; k < 3; ++k)
                m[j][k] += row[j] * row[k];
            r[j] += row[j];
        }
    }
    // Columns scaled to a unit diagonal: y² spans twenty decades over the rates.
    std::array<double, 3> scale{};
    for (size_t j = 0; j < 3; ++j)
        scale[j] = m[j][j] > 0 ? 1 / std::sqrt(m[j][j]) : 0;
    for (size_t j = 0; j < 3; ++j)
    {
        for (size_t k = 0; k < 3; ++k)
            m[j][k] *= scale[j] * scale[k];
        r[j] *= scale[j];
    }
    p = Solve::linear3(m, r);
    for (size_t j = 0; j < 3; ++j)
        p[j] *= scale[j];
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) && p[0] > 0;
}

// The minimum-phase β(z) = β0 + β1·z⁻¹ + β2·z⁻² with |β(e^{jw})|² = R(y): the roots of R in
// q = 1/y (p0·q² + p1·q + p2 = 0, p0 > 0, so q = 0 where p2 = 0 and the zero sits at z = 0),
// each turned into its zero inside the circle. Answers false where R has a root in the band.
inline bool factor(const std::array<double, 3>& p, std::array<double, 3>& beta)
{
    const double half = -p[1] / (2 * p[0]);
    const double discriminant = half * half - p[2] / p[0];
    Complex q1, q2;
    if (discriminant >= 0)
    {
        const double far = half + std::copysign(std::sqrt(discriminant), half);
        q1 = far;
        q2 = far != 0 ? p[2] / p[0] / far : 0;
    }
    else
    {
        q1 = Complex(half, std::sqrt(-discriminant));
        q2 = std::conj(q1);
    }
    Complex zeta1, zeta2;
    if (!zeroOf(q1, zeta1) || !zeroOf(q2, zeta2))
        return false;
    const double sum = (zeta1 + zeta2).real(), product = (zeta1 * zeta2).real();
    // R at y = 0 is p0 = β0²·|(1 − ζ1)(1 − ζ2)|².
    const double b0 = std::sqrt(p[0]) / std::abs((1.0 - zeta1) * (1.0 - zeta2));
    beta = {b0, -b0 * sum, b0 * product};
    return std::isfinite(b0);
}

} // namespace Matched

// The matched design of the network at `samplePeriod`, or false (and `design` untouched) where
// a setting leaves it undefined: poles not all real and negative, or a fit with no minimum-phase
// factor. Allocates nothing.
inline bool matchedDesign(const AnalogNetwork& net, double samplePeriod, BilinearDesign& design)
{
    std::array<double, 3> z{}, p{}, beta{};
    if (!Matched::poles(net, samplePeriod, z) || !Matched::fit(net, z, samplePeriod, p) ||
        !Matched::factor(p, beta))
        return false;
    design = {-(z[0] + z[1] + z[2]),
              z[0] * z[1] + z[0] * z[2] + z[1] * z[2],
              -(z[0] * z[1] * z[2]),
              beta[0],
              beta[1] - beta[0],
              beta[2] - beta[1],
              -beta[2]};
    return true;
}

} // namespace ToneStack

} // namespace Veldrane::Kelmora
