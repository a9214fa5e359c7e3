#pragma once

#include "matched.h"
#include "network.h"
#include "parameters.h"
#include "voicings.h"

#include <cmath>
#include <complex>
#include <vector>

namespace Veldrane::Kelmora
{

// The passive tone network: three potentiometers, one fixed resistor, three capacitors. The
// original network's values; the others are in voicings.h, with these as voicing 0.
namespace ToneStack
{
inline constexpr Components kOriginal = kVoicings[0].parts;
inline constexpr float kC1 = kOriginal.c1;
inline constexpr float kC2 = kOriginal.c2;
inline constexpr float kC3 = kOriginal.c3;
inline constexpr double kR1 = kOriginal.r1; // treble pot, set by High
inline constexpr double kR2 = kOriginal.r2; // bass pot, set by Low
inline constexpr double kR3 = kOriginal.r3; // middle pot, set by Mid
inline constexpr double kR4 = kOriginal.r4;

// The highest rate at which the original network's design runs with single-precision
// coefficients. The network's poles crowd towards z = 1 as the rate rises, and rounding the
// coefficients moves them in steps of up to about 1e-4 in radius. Measured with
// tools/stability-table over knob grids down to 0.0025: up to 100 kHz every pole stays at least
// 2.4e-4 inside the unit circle (2.9e-4 at 96 kHz, the highest standard rate below); above, the
// margin shrinks, the first setting of a 0.01 grid reaches the circle at 127.5 kHz, and at
// 176.4 kHz thousands of a 0.02 grid lie outside it.
inline constexpr double kMaxSinglePrecisionRate = kVoicings[0].maxSinglePrecisionRate;

// The bilinear transform of the network's analog transfer function, without prewarping,
// normalised by A0 and kept in double precision: what both coefficient sets store.
inline BilinearDesign bilinearDesign(double samplePeriod, double low, double mid, double high,
                                     double c1, double c2, double c3, double r1, double r2,
                                     double r3, double r4)
{
    const AnalogNetwork net = analogNetwork(low, mid, high, c1, c2, c3, r1, r2, r3, r4);
    const double n1 = net.n1, n2 = net.n2, n3 = net.n3, d1 = net.d1, d2 = net.d2, d3 = net.d3;
    const double c = 2.0 / samplePeriod;
    const double cc = c * c;
    const double ccc = cc * c;

    const double A0 = 1 + d1 * c + d2 * cc + d3 * ccc;
    const double A1 = 3 + d1 * c - d2 * cc - 3 * d3 * ccc;
    const double A2 = 3 - d1 * c - d2 * cc + 3 * d3 * ccc;
    const double A3 = 1 - d1 * c + d2 * cc - d3 * ccc;
    const double B0 = n1 * c + n2 * cc + n3 * ccc;
    const double B1 = n1 * c - n2 * cc - 3 * n3 * ccc;
    const double B2 = -n1 * c - n2 * cc + 3 * n3 * ccc;
    const double B3 = -n1 * c + n2 * cc - n3 * ccc;
    return {A1 / A0, A2 / A0, A3 / A0, B0 / A0, B1 / A0, B2 / A0, B3 / A0};
}

// The design `response` chooses. Where the matched design is undefined (a few settings of
// Vintage Bright '62 at 8 and 11.025 kHz, whose fit has no factor), the bilinear one stands in.
inline BilinearDesign responseDesign(Response response, double samplePeriod, double low,
                                     double mid, double high, double c1, double c2, double c3,
                                     double r1, double r2, double r3, double r4)
{
    BilinearDesign matched{};
    if (response == Response::Circuit &&
        matchedDesign(analogNetwork(low, mid, high, c1, c2, c3, r1, r2, r3, r4), samplePeriod,
                      matched))
        return matched;
    return bilinearDesign(samplePeriod, low, mid, high, c1, c2, c3, r1, r2, r3, r4);
}

} // namespace ToneStack

// The eleven inputs of a coefficient set's last design, each rounded to single precision, and
// the response: an unchanged set of knobs, rate and response skips the redesign.
struct DesignInputs
{
    float lastSamplePeriod = 0, lastLow = 0, lastMid = 0, lastHigh = 0;
    float lastC1 = 0, lastC2 = 0, lastC3 = 0;
    float lastR1 = 0, lastR2 = 0, lastR3 = 0, lastR4 = 0;
    Response lastResponse = Response::Classic;

    bool operator==(const DesignInputs&) const = default;

    // Whether a design has been made since the set was created.
    bool hasDesign() const { return lastSamplePeriod != 0; }
};

// A normalised design, H(z) = (b0 + b1·z⁻¹ + b2·z⁻² + b3·z⁻³) / (1 + a1·z⁻¹ + a2·z⁻² + a3·z⁻³),
// each value rounded to `Real` as it is stored, with the inputs it was designed from.
template <typename Real> struct CoefficientSet : DesignInputs
{
    Real sampleRate = 44100;
    Real a1 = 0, a2 = 0, a3 = 0;
    Real b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    // The design before rounding, which a glide runs: kept, since the matched design costs
    // some hundred nanoseconds.
    ToneStack::BilinearDesign exact{};

    void calculateFilterParams(double samplePeriod, double low, double mid, double high, double c1,
                               double c2, double c3, double r1, double r2, double r3, double r4,
                               Response response = Response::Classic)
    {
        const DesignInputs inputs{float(samplePeriod), float(low), float(mid), float(high),
                                  float(c1),           float(c2),  float(c3),  float(r1),
                                  float(r2),           float(r3),  float(r4),  response};
        if (inputs == *this)
            return;
        store(ToneStack::responseDesign(response, samplePeriod, low, mid, high, c1, c2, c3, r1,
                                        r2, r3, r4),
              samplePeriod, inputs);
    }

    // Another set's design at `samplePeriod`, rounded as this set rounds: the values designing
    // it again would give, without paying for the design twice.
    template <typename Other>
    void takeDesign(const CoefficientSet<Other>& from, double samplePeriod)
    {
        if (static_cast<const DesignInputs&>(from) == *this)
            return;
        store(from.exact, samplePeriod, from);
    }

private:
    void store(const ToneStack::BilinearDesign& d, double samplePeriod, const DesignInputs& inputs)
    {
        sampleRate = Real(1.0 / samplePeriod);
        a1 = Real(d.a1);
        a2 = Real(d.a2);
        a3 = Real(d.a3);
        b0 = Real(d.b0);
        b1 = Real(d.b1);
        b2 = Real(d.b2);
        b3 = Real(d.b3);
        exact = d;
        DesignInputs::operator=(inputs);
    }
};

// One channel's history, most recent first.
template <typename Real> struct History
{
    Real x1 = 0, x2 = 0, x3 = 0;
    Real y1 = 0, y2 = 0, y3 = 0;

    template <typename Other> History<Other> in() const
    {
        return {Other(x1), Other(x2), Other(x3), Other(y1), Other(y2), Other(y3)};
    }
};

// One channel's state while the design glides: the direct form II state (the input filtered
// by the poles alone) and the recent inputs and outputs, which become the direct form I history
// when the glide ends.
struct GlideState
{
    double w1 = 0, w2 = 0, w3 = 0;
    History<double> recent;
};

// A third-order tone-stack filter: one coefficient set and one history per channel.
// Used by one thread at a time; the owner decides which.
class Filter
{
public:
    // The design as it runs at most rates: every coefficient in single precision.
    struct FilterCoefficients : CoefficientSet<float>
    {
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

    // The same design without rounding, for where the single-precision set is not stable: above
    // kMaxSinglePrecisionRate, and with its pole on z = -1.
    struct PreciseCoefficients : CoefficientSet<double>
    {
        // Linear magnitude of the stored design at `frequency` Hz, in double precision.
        double magnitudeForFrequency(double frequency) const
        {
            const std::complex<double> delay =
                std::polar(1.0, -frequency * 6.283185307179586 / sampleRate);
            const std::complex<double> numerator = ((b3 * delay + b2) * delay + b1) * delay + b0;
            const std::complex<double> denominator = ((a3 * delay + a2) * delay + a1) * delay + 1.0;
            return std::abs(numerator) / std::abs(denominator);
        }
    };

    // One channel's history, most recent first, in single precision; beside it the history in
    // double precision that runs instead with the precise design. When the filter switches
    // designs, the history goes over to the other precision. While a design change glides, the
    // channel runs the glide's state instead (and the old filter's, while a fresh one fades in).
    struct FilterState : History<float>
    {
        History<double> precise;
        GlideState glide, fadingOut;
    };

    FilterCoefficients coefficients;
    PreciseCoefficients preciseCoefficients;
    std::vector<FilterState> states;

    // Designs the single-precision set, as always; above the voicing's single-precision limit,
    // or where that set has a pole on z = -1, also the precise set, which then is the one that
    // runs and the one the response shows. The voicing's values are design inputs like the
    // knobs: choosing another voicing redesigns.
    void design(double sampleRate, float low, float mid, float high,
                const Voicing& voicing = kVoicings[0], Response response = Response::Classic);
    bool runsPrecise() const { return precise; }
    // Linear magnitude at `frequency` Hz of the design that runs.
    double magnitudeForFrequency(double frequency) const
    {
        return precise ? preciseCoefficients.magnitudeForFrequency(frequency)
                       : coefficients.magnitudeForFrequency(frequency);
    }

private:
    bool precise = false;
};

// Designs a coefficient set for the tone stack at `sampleRate` with the given knob positions and
// component values. The audio path and the display both design through here, so they show the
// same response.
template <typename Set>
void designToneStack(Set& coefficients, double sampleRate, float low, float mid, float high,
                     const ToneStack::Components& parts = ToneStack::kOriginal,
                     Response response = Response::Classic)
{
    coefficients.calculateFilterParams(1.0 / sampleRate, low, mid, high, parts.c1, parts.c2,
                                       parts.c3, parts.r1, parts.r2, parts.r3, parts.r4, response);
}

// How close to z = -1 the single-precision set's pole may lie before the precise set runs
// instead. Next to Low 0 / Mid 1 rounding leaves that pole a residue far larger than the
// design's, and it rings for seconds: swept towards the corner at 8 kHz, up to 11.5 million
// samples with the pole 1e-6 inside, 69,000 at 1e-4, 5,800 from 1e-3 on, no longer than the
// design's own ring there. No setting of a 0.02 grid comes within 0.06 of it.
inline constexpr double kNyquistPoleMargin = 1e-3;

// The denominator 1 + a1·z⁻¹ + a2·z⁻² + a3·z⁻³ at z = -1: the product of (1 + pole) over
// the poles, small where one nears -1.
inline double denominatorAtMinusOne(double a1, double a2, double a3)
{
    return 1 - a1 + a2 - a3;
}

// Whether the single-precision set has a pole within kNyquistPoleMargin of z = -1, or beyond
// it. One Newton step from -1 on the denominator z³ + a1·z² + a2·z + a3 puts that pole at
// -1 + (1 - a1 + a2 - a3) / (3 - 2·a1 + a2); double precision forms both sums exactly.
inline bool poleNearMinusOne(const Filter::FilterCoefficients& c)
{
    const double a1 = c.a1, a2 = c.a2, a3 = c.a3;
    return denominatorAtMinusOne(a1, a2, a3) < kNyquistPoleMargin * (3 - 2 * a1 + a2);
}

// With Low 0 and Mid 1 the network's third-order terms vanish, and the single-precision
// design puts a pole on z = -1 (a hair inside or outside it at some rates) that a zero there
// cancels only in exact arithmetic: the rounding of every output collects in it and rings on
// at half the rate, growing like a random walk (about -85 dBFS after ten minutes of noise at
// 48 kHz, 10 dB more for every tenfold time; tools/marginal-pole). What the precise design
// collects stays below -250 dBFS.
inline void Filter::design(double sampleRate, float low, float mid, float high,
                           const Voicing& voicing, Response response)
{
    designToneStack(coefficients, sampleRate, low, mid, high, voicing.parts, response);
    const bool wasPrecise = precise;
    precise = sampleRate > voicing.maxSinglePrecisionRate || poleNearMinusOne(coefficients);
    if (precise)
        preciseCoefficients.takeDesign(coefficients, 1.0 / sampleRate);
    if (precise == wasPrecise)
        return;
    for (FilterState& state : states)
    {
        History<float>& single = state;
        if (precise)
            state.precise = single.in<double>();
        else
            single = state.precise.in<float>();
    }
}

} // namespace Veldrane::Kelmora
