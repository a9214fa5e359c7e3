#pragma once

#include <cmath>

namespace Veldrane::Kelmora
{

namespace ToneStack
{

// The network's analog transfer function, a third-order high-pass in s (no constant term: the
// network blocks DC): H(s) = (n1·s + n2·s² + n3·s³) / (1 + d1·s + d2·s² + d3·s³), from the
// knobs (0..1) and the component values. With Low 0 and Mid 1, d3 = n3 = 0.
struct AnalogNetwork
{
    double n1, n2, n3;
    double d1, d2, d3;
};

inline AnalogNetwork analogNetwork(double low, double mid, double high, double c1, double c2,
                                   double c3, double r1, double r2, double r3, double r4)
{
    const double l = low, m = mid, t = high;
    const double C1 = c1, C2 = c2, C3 = c3, R1 = r1, R2 = r2, R3 = r3, R4 = r4;
    const double n1 = t * C1 * R1 + m * C3 * R3 + (l * R2 + R3) * (C1 + C2);
    const double n2 = t * C1 * R1 * R4 * (C2 + C3) + m * C1 * C3 * R1 * R3 +
                      m * (1 - m) * C3 * R3 * R3 * (C1 + C2) + l * m * C3 * R2 * R3 * (C1 + C2) +
                      C1 * (l * R2 + R3) * (C2 * R1 + C2 * R4 + C3 * R4);
    const double n3 = C1 * C2 * C3 *
                      (l * m * R2 * R3 * (R1 + R4) + m * (1 - m) * R3 * R3 * (R1 + R4) +
                       t * (1 - m) * R1 * R3 * R4 + t * l * R1 * R2 * R4);
    const double d1 =
        C1 * R1 + C1 * R3 + C2 * R3 + C2 * R4 + C3 * R4 + m * C3 * R3 + l * R2 * (C1 + C2);
    const double d2 = C1 * C2 * R1 * R3 + C1 * C2 * R1 * R4 + C1 * C2 * R3 * R4 +
                      C1 * C3 * R1 * R4 + C1 * C3 * R3 * R4 + C2 * C3 * R3 * R4 +
                      m * (C1 * C3 * R1 * R3 - C2 * C3 * R3 * R4) +
                      m * (1 - m) * C3 * R3 * R3 * (C1 + C2) + l * m * C3 * R2 * R3 * (C1 + C2) +
                      l * R2 * (C1 * C2 * R1 + C1 * C2 * R4 + C1 * C3 * R4 + C2 * C3 * R4);
    const double d3 = C1 * C2 * C3 *
                      (l * m * R2 * R3 * (R1 + R4) + m * (1 - m) * R3 * R3 * (R1 + R4) +
                       (1 - m) * R1 * R3 * R4 + l * R1 * R2 * R4);
    return {n1, n2, n3, d1, d2, d3};
}

// |H(jΩ)| at `frequency` Hz: what the network itself does, the reference of every design.
inline double analogMagnitude(const AnalogNetwork& net, double frequency)
{
    const double W = 6.283185307179586 * frequency, W2 = W * W;
    const double reN = -net.n2 * W2, imN = W * (net.n1 - net.n3 * W2);
    const double reD = 1 - net.d2 * W2, imD = W * (net.d1 - net.d3 * W2);
    return std::sqrt((reN * reN + imN * imN) / (reD * reD + imD * imD));
}

// A design as every coefficient set stores it, normalised by its leading denominator term:
// H(z) = (b0 + b1·z⁻¹ + b2·z⁻² + b3·z⁻³) / (1 + a1·z⁻¹ + a2·z⁻² + a3·z⁻³), in double precision.
// Named after the first design the plug-in had; the matched design takes the same form.
struct BilinearDesign
{
    double a1, a2, a3;
    double b0, b1, b2, b3;
};

} // namespace ToneStack

} // namespace Veldrane::Kelmora
