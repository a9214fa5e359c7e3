#pragma once

#include <cmath>
#include <vector>

namespace Veldrane::Kelmora
{

// The passive tone network: three potentiometers, one fixed resistor, three capacitors.
// Capacitances are single-precision constants; every design widens them to double.
namespace ToneStack
{
inline constexpr float kC1 = 250e-12f;
inline constexpr float kC2 = 20e-9f;
inline constexpr float kC3 = 20e-9f;
inline constexpr double kR1 = 250e3; // treble pot, set by High
inline constexpr double kR2 = 1e6;   // bass pot, set by Low
inline constexpr double kR3 = 25e3;  // middle pot, set by Mid
inline constexpr double kR4 = 45e3;
} // namespace ToneStack

// A third-order tone-stack filter: one coefficient set and one history per channel.
// Used by one thread at a time; the owner decides which.
class Filter
{
public:
    struct FilterCoefficients
    {
        float sampleRate = 44100.0f;
        float a1 = 0, a2 = 0, a3 = 0;
        float b0 = 0, b1 = 0, b2 = 0, b3 = 0;
        // The inputs of the last design, rounded to single precision, so an unchanged
        // set of knobs and rate skips the redesign.
        float lastSamplePeriod = 0, lastLow = 0, lastMid = 0, lastHigh = 0;
        float lastC1 = 0, lastC2 = 0, lastC3 = 0;
        float lastR1 = 0, lastR2 = 0, lastR3 = 0, lastR4 = 0;

        // Bilinear transform of the network's analog transfer function, without prewarping.
        void calculateFilterParams(double samplePeriod, double low, double mid, double high,
                                   double c1, double c2, double c3, double r1, double r2, double r3,
                                   double r4)
        {
            const float kept[] = {lastSamplePeriod, lastLow, lastMid, lastHigh, lastC1, lastC2,
                                  lastC3,           lastR1,  lastR2,  lastR3,   lastR4};
            const float inputs[] = {float(samplePeriod), float(low), float(mid), float(high),
                                    float(c1),           float(c2),  float(c3),  float(r1),
                                    float(r2),           float(r3),  float(r4)};
            bool same = true;
            for (int i = 0; i < 11; ++i)
                same = same && inputs[i] == kept[i];
            if (same)
                return;

            const double l = low, m = mid, t = high;
            const double C1 = c1, C2 = c2, C3 = c3, R1 = r1, R2 = r2, R3 = r3, R4 = r4;
            const double c = 2.0 / samplePeriod;
            const double cc = c * c;
            const double ccc = cc * c;

            const double n1 = t * C1 * R1 + m * C3 * R3 + (l * R2 + R3) * (C1 + C2);
            const double n2 = t * C1 * R1 * R4 * (C2 + C3) + m * C1 * C3 * R1 * R3 +
                              m * (1 - m) * C3 * R3 * R3 * (C1 + C2) +
                              l * m * C3 * R2 * R3 * (C1 + C2) +
                              C1 * (l * R2 + R3) * (C2 * R1 + C2 * R4 + C3 * R4);
            const double n3 = C1 * C2 * C3 *
                              (l * m * R2 * R3 * (R1 + R4) + m * (1 - m) * R3 * R3 * (R1 + R4) +
                               t * (1 - m) * R1 * R3 * R4 + t * l * R1 * R2 * R4);
            const double d1 =
                C1 * R1 + C1 * R3 + C2 * R3 + C2 * R4 + C3 * R4 + m * C3 * R3 + l * R2 * (C1 + C2);
            const double d2 = C1 * C2 * R1 * R3 + C1 * C2 * R1 * R4 + C1 * C2 * R3 * R4 +
                              C1 * C3 * R1 * R4 + C1 * C3 * R3 * R4 + C2 * C3 * R3 * R4 +
                              m * (C1 * C3 * R1 * R3 - C2 * C3 * R3 * R4) +
                              m * (1 - m) * C3 * R3 * R3 * (C1 + C2) +
                              l * m * C3 * R2 * R3 * (C1 + C2) +
                              l * R2 * (C1 * C2 * R1 + C1 * C2 * R4 + C1 * C3 * R4 + C2 * C3 * R4);
            const double d3 = C1 * C2 * C3 *
                              (l * m * R2 * R3 * (R1 + R4) + m * (1 - m) * R3 * R3 * (R1 + R4) +
                               (1 - m) * R1 * R3 * R4 + l * R1 * R2 * R4);

            const double A0 = 1 + d1 * c + d2 * cc + d3 * ccc;
            const double A1 = 3 + d1 * c - d2 * cc - 3 * d3 * ccc;
            const double A2 = 3 - d1 * c - d2 * cc + 3 * d3 * ccc;
            const double A3 = 1 - d1 * c + d2 * cc - d3 * ccc;
            const double B0 = n1 * c + n2 * cc + n3 * ccc;
            const double B1 = n1 * c - n2 * cc - 3 * n3 * ccc;
            const double B2 = -n1 * c - n2 * cc + 3 * n3 * ccc;
            const double B3 = -n1 * c + n2 * cc - n3 * ccc;

            sampleRate = float(1.0 / samplePeriod);
            a1 = float(A1 / A0);
            a2 = float(A2 / A0);
            a3 = float(A3 / A0);
            b0 = float(B0 / A0);
            b1 = float(B1 / A0);
            b2 = float(B2 / A0);
            b3 = float(B3 / A0);
            lastSamplePeriod = inputs[0];
            lastLow = inputs[1];
            lastMid = inputs[2];
            lastHigh = inputs[3];
            lastC1 = inputs[4];
            lastC2 = inputs[5];
            lastC3 = inputs[6];
            lastR1 = inputs[7];
            lastR2 = inputs[8];
            lastR3 = inputs[9];
            lastR4 = inputs[10];
        }

        // Linear magnitude of the stored design at `frequency` Hz. Mixes single and double
        // precision term by term so the display matches the plotted figures exactly.
        double magnitudeForFrequency(double frequency) const
        {
            const double w = frequency * 6.283185307179586 / double(sampleRate);
            const double s = std::sin(w);
            const double k = std::cos(w);
            const float kf = float(k), sf = float(s);
            const float k2 = kf * kf;
            const float s2 = sf * sf;
            const double k3 = k * k * k;
            const double s3 = s * s * s;

            const float b2Minus3b0s2 = b2 - 3.0f * b0 * s2;
            const float b1k2 = b1 * k2, b1s2 = b1 * s2;
            const float minus3b0 = -3.0f * b0;
            const float twoB1 = b1 + b1;
            const double reB =
                double(b0) * k3 +
                (double(b3) + ((double(b2Minus3b0s2) * k + double(b1k2)) - double(b1s2)));
            const double imB =
                (double(b0) * s3 + (double(minus3b0) * s * double(k2) - double(twoB1) * s * k)) -
                double(b2) * s;

            const float a2Minus3s2 = a2 - 3.0f * s2;
            const float a1k2 = a1 * k2, a1s2 = a1 * s2;
            const float twoA1 = a1 + a1;
            const double reA =
                k3 + (double(a3) + ((double(a2Minus3s2) * k + double(a1k2)) - double(a1s2)));
            const double imA =
                (s3 + (-3.0 * s * double(k2) - double(twoA1) * s * k)) - double(a2) * s;

            const float rb = float(reB), ib = float(imB), ra = float(reA), ia = float(imA);
            const float magB = std::sqrt(rb * rb + ib * ib);
            const float magA = std::sqrt(ra * ra + ia * ia);
            return double(magB) / double(magA);
        }
    };

    // One channel's history, most recent first.
    struct FilterState
    {
        float x1 = 0, x2 = 0, x3 = 0;
        float y1 = 0, y2 = 0, y3 = 0;
    };

    FilterCoefficients coefficients;
    std::vector<FilterState> states;
};

// Designs `coefficients` for the tone stack at `sampleRate` with the given knob positions.
// The audio path and the display both design through here, so they show the same response.
inline void designToneStack(Filter::FilterCoefficients& coefficients, double sampleRate, float low,
                            float mid, float high)
{
    using namespace ToneStack;
    coefficients.calculateFilterParams(1.0 / sampleRate, low, mid, high, kC1, kC2, kC3, kR1, kR2,
                                       kR3, kR4);
}

} // namespace Veldrane::Kelmora
