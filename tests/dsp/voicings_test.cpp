#include "audioprocess.h"
#include "voicings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <set>
#include <string>
#include <vector>

using namespace Veldrane::Kelmora;

namespace
{

// |H(e^jω)| of the bilinear design of `v`'s values, designed and evaluated in double precision.
double referenceMagnitude(const Voicing& v, double rate, float low, float mid, float high,
                          double frequency)
{
    const ToneStack::Components& p = v.parts;
    const ToneStack::BilinearDesign d = ToneStack::bilinearDesign(
        1.0 / rate, low, mid, high, p.c1, p.c2, p.c3, p.r1, p.r2, p.r3, p.r4);
    const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * frequency / rate);
    const std::complex<double> b = ((d.b3 * z1 + d.b2) * z1 + d.b1) * z1 + d.b0;
    const std::complex<double> a = ((d.a3 * z1 + d.a2) * z1 + d.a1) * z1 + 1.0;
    return std::abs(b) / std::abs(a);
}

// The gain of the audio path for a sine of `period` samples: a second of it through
// processAudio at unity gain, then the amplitude over the last quarter, a whole number of
// periods, by correlation with the sine and cosine of the input.
double measuredMagnitude(const Voicing& v, double rate, float low, float mid, float high,
                         int period)
{
    const int length = int(rate);
    std::vector<float> signal(size_t(length), 0.0f);
    for (int n = 0; n < length; ++n)
        signal[size_t(n)] = float(0.5 * std::sin(2 * M_PI * n / period));
    Filter filter;
    filter.states.resize(1);
    float* channel[] = {signal.data()};
    processAudio<float>(channel, channel, filter, rate, 1, length, low, mid, high, 0.25f, v);
    const int window = (length / 4 / period) * period;
    double re = 0, im = 0;
    for (int n = length - window; n < length; ++n)
    {
        re += signal[size_t(n)] * std::sin(2 * M_PI * n / period);
        im += signal[size_t(n)] * std::cos(2 * M_PI * n / period);
    }
    return 2 * std::hypot(re, im) / window / 0.5;
}

TEST(Voicings, TheOriginalNetworkIsVoicingZero)
{
    const ToneStack::Components& p = kVoicings[0].parts;
    EXPECT_EQ(p.c1, ToneStack::kC1);
    EXPECT_EQ(double(p.c1), 2.4999999292951713e-10);
    EXPECT_EQ(p.c2, 20e-9f);
    EXPECT_EQ(p.c3, 20e-9f);
    EXPECT_EQ(p.r1, 250e3);
    EXPECT_EQ(p.r2, 1e6);
    EXPECT_EQ(p.r3, 25e3);
    EXPECT_EQ(p.r4, 45e3);
    EXPECT_EQ(kVoicings[0].maxSinglePrecisionRate, ToneStack::kMaxSinglePrecisionRate);
}

// Names are what hosts show and what vst3host --set takes: one voicing per name.
TEST(Voicings, NamesAreDistinctAndValuesPlausible)
{
    std::set<std::string> names;
    for (const Voicing& v : kVoicings)
    {
        EXPECT_TRUE(names.insert(v.name).second) << v.name;
        EXPECT_LT(std::string(v.name).size(), 32u) << v.name;
        const ToneStack::Components& p = v.parts;
        for (float c : {p.c1, p.c2, p.c3})
            EXPECT_TRUE(c >= 10e-12f && c <= 1e-6f) << v.name;
        for (double r : {p.r1, p.r2, p.r3, p.r4})
            EXPECT_TRUE(r >= 1e3 && r <= 10e6) << v.name;
        EXPECT_GE(v.maxSinglePrecisionRate, 32000) << v.name;
    }
}

// The list parameter's mapping, as the SDK's list parameters map, both ways.
TEST(Voicings, NormalizedValuesMapToIndicesAsTheListParameterDoes)
{
    for (int32_t i = 0; i < kVoicingCount; ++i)
        EXPECT_EQ(voicingFromNormalized(voicingToNormalized(i)), i);
    EXPECT_EQ(voicingFromNormalized(0.5 / kVoicingCount), 0);
    EXPECT_EQ(voicingFromNormalized(1.5 / kVoicingCount), 1);
    EXPECT_EQ(voicingFromNormalized(-0.5), 0);
    EXPECT_EQ(voicingFromNormalized(std::nan("")), 0);
    EXPECT_EQ(voicingFromNormalized(1.0), kVoicingCount - 1);
    EXPECT_EQ(voicingFromNormalized(7.0), kVoicingCount - 1);
    EXPECT_EQ(&voicingAt(kVoicingCount), &kVoicings[0]);
    EXPECT_EQ(&voicingAt(-1), &kVoicings[0]);
}

// Every voicing's audio path, measured with sines, against the double-precision design of its
// values: at a rate that runs single precision for every voicing, at 96 kHz (single or double
// by voicing) and at 192 kHz (double), for three knob settings.
TEST(Voicings, TheAudioPathFollowsEachVoicingsBilinearDesign)
{
    struct Setting
    {
        float low, mid, high;
    };
    const Setting settings[] = {{0.5f, 0.5f, 0.5f}, {1.0f, 0.1f, 0.2f}, {0.1f, 0.9f, 1.0f}};
    // Sines of a whole number of samples per period: about 100 Hz, 1 kHz and 6 kHz at 48 kHz.
    // Near the low end, where the poles crowd towards z = 1, the single-precision coefficients
    // move the response by up to 0.1 dB from the exact design (the original network's too).
    const struct
    {
        int period;
        double toleranceDb;
    } sines[] = {{480, 0.15}, {48, 0.01}, {8, 0.01}};
    for (const Voicing& v : kVoicings)
        for (double rate : {48000.0, 96000.0, 192000.0})
            for (const Setting& s : settings)
                for (const auto [period, toleranceDb] : sines)
                {
                    const double measured =
                        measuredMagnitude(v, rate, s.low, s.mid, s.high, period);
                    const double expected =
                        referenceMagnitude(v, rate, s.low, s.mid, s.high, rate / period);
                    EXPECT_NEAR(20 * std::log10(measured), 20 * std::log10(expected), toleranceDb)
                        << v.name << ", " << rate << " Hz, " << s.low << "/" << s.mid << "/"
                        << s.high << ", " << rate / period << " Hz";
                }
}

bool sameDesign(const Filter::FilterCoefficients& a, const Filter::FilterCoefficients& b)
{
    return static_cast<const DesignInputs&>(a) == b && a.sampleRate == b.sampleRate &&
           a.a1 == b.a1 && a.a2 == b.a2 && a.a3 == b.a3 && a.b0 == b.b0 && a.b1 == b.b1 &&
           a.b2 == b.b2 && a.b3 == b.b3;
}

// Choosing another voicing is a change of design inputs: the next block redesigns with it, and
// choosing the first again gives back its coefficients bit for bit.
TEST(Voicings, AVoicingChangeRedesignsAndComesBackBitExact)
{
    Filter filter;
    filter.states.resize(1);
    float sample = 0;
    float* channel[] = {&sample};
    processAudio<float>(channel, channel, filter, 44100, 1, 1, 0.3f, 0.6f, 0.9f, 0.25f);
    const Filter::FilterCoefficients original = filter.coefficients;
    for (const Voicing& v : kVoicings)
    {
        processAudio<float>(channel, channel, filter, 44100, 1, 1, 0.3f, 0.6f, 0.9f, 0.25f, v);
        Filter::FilterCoefficients fresh;
        designToneStack(fresh, 44100, 0.3f, 0.6f, 0.9f, v.parts);
        EXPECT_TRUE(sameDesign(filter.coefficients, fresh)) << v.name;
    }
    processAudio<float>(channel, channel, filter, 44100, 1, 1, 0.3f, 0.6f, 0.9f, 0.25f);
    EXPECT_TRUE(sameDesign(filter.coefficients, original));
}

} // namespace
