#pragma once

#include "audioprocess.h"
#include "duration.h"
#include "filter.h"
#include "glidelanes.h"
#include "solvers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Veldrane::Kelmora
{

// A filter whose design glides when its inputs change. The direct form I keeps the outputs of
// the old coefficients in its history, and new coefficients meeting them burst (a knob step at
// 192 kHz: hundreds of times the steady peak). So from any change of the design's inputs
// (knobs, components or response) or of the gain, the filter runs a direct form II in double
// precision, whose state is the input filtered by the poles alone and means nearly the same before
// and after a change, with the coefficients and the gain moving in a straight line to the new
// design's over kSeconds. Straight in the coefficients, not in the knobs: the bass pot's
// design changes most in the last percent of its travel, and a straight knob path ends in a
// click there. Once the new design has run a few samples, its last three inputs and outputs
// are a valid direct form I history, and the plain filter takes over, bit for bit.
// Threads: as Filter, one thread at a time.
class GlidingFilter : public Filter
{
public:
    static constexpr double kSeconds = 0.005;
    // A fresh filter fades in this long where a glide would not do (nearMinusOne).
    static constexpr double kFadeSeconds = 0.02;
    // Samples the final design runs before its outputs make a valid direct form I history.
    static constexpr int32_t kSettleSamples = 3;
    // A pole this close to z = -1, measured as nearMinusOne measures it, makes a design one that
    // is faded to and from rather than glided.
    static constexpr double kGlideMinusOneMargin = 0.25;
    // fastPoleMoves's bound on the ratio of the denominators at z = -1.
    static constexpr double kFastPoleRatio = 1.5;

    void setChannelCount(size_t count)
    {
        states.assign(count, FilterState{});
        active = fading = waiting = false;
        ranChannels = 0;
    }
    bool gliding() const { return active; }
    // Nothing held: every history at exact zero and no glide.
    bool atRest() const { return !active && historiesSilent(); }
    // Every value of the running history below `floor` in magnitude, and no glide.
    bool decayedBelow(double floor) const;
    // Clears every history and ends a glide: what a fresh filter holds.
    void silence()
    {
        for (FilterState& s : states)
            s = FilterState{};
        active = fading = waiting = false;
    }

    // Designs for the span's knobs, voicing, response and gain, starting or redirecting a glide
    // where the design or the gain changed, then filters `numSamples` of every channel from
    // `offset` on: the glide while it runs, the plain filter from its hand-over on. Channels as
    // processAudio takes them.
    template <typename SampleType>
    void process(SampleType* const* in, SampleType* const* out, int32_t numChannels, int32_t offset,
                 int32_t numSamples, double sampleRate, float low, float mid, float high,
                 float gain, const Voicing& voicing, Response response = Response::Classic);

private:
    using Design = ToneStack::BilinearDesign;

    // The coefficients `done` samples into the glide, on the straight line from those it
    // started from to the target's; exactly the target's at its end. Every setting of the
    // network is stable, and so, over millions of pairs of settings at every standard rate,
    // is every point between two of them (tools/tables/move-table --stability).
    Design coefficientsAt(int32_t at) const
    {
        if (at >= length)
            return target;
        const double f = double(at) / double(length);
        const auto line = [f](double a, double b) { return a + (b - a) * f; };
        return {line(start.a1, target.a1), line(start.a2, target.a2), line(start.a3, target.a3),
                line(start.b0, target.b0), line(start.b1, target.b1), line(start.b2, target.b2),
                line(start.b3, target.b3)};
    }
    double gainAt(int32_t at) const
    {
        return at >= length ? gainTo : gainFrom + (gainTo - gainFrom) * double(at) / length;
    }
    bool historiesSilent() const;
    void follow(const FilterCoefficients& before, bool wasPrecise, double sampleRate, float g);
    void retarget(double g);
    void enter(const FilterCoefficients& before, bool wasPrecise);
    void handOver();
    // Whether the fastest pole swings far between the two designs, as it does where the bass
    // pot nears 0 with the middle pot at 1 (from +0.72 to -0.02 at 48 kHz for Low 1 to 0.001):
    // a glide across that overshoots by up to 3 dB, a fade does not. The denominator at z = -1,
    // the product of (1 + pole), tells it: it halves there and moves by a few percent elsewhere.
    static bool fastPoleMoves(const Design& a, const Design& b)
    {
        const double atA = denominatorAtMinusOne(a.a1, a.a2, a.a3);
        const double atB = denominatorAtMinusOne(b.a1, b.a2, b.a3);
        return std::max(atA, atB) > kFastPoleRatio * std::min(atA, atB);
    }
    // Whether the design has a pole near z = -1: the Low 0, Mid 1 corner, where the network
    // loses an order and the bilinear design puts a pole on -1 that a zero cancels. A direct
    // form II's state swells there, and a glide to or from it overshoots; a fade does not.
    static bool nearMinusOne(const Design& d)
    {
        return denominatorAtMinusOne(d.a1, d.a2, d.a3) <
               kGlideMinusOneMargin * (1 + std::fabs(d.a1) + std::fabs(d.a2) + std::fabs(d.a3));
    }
    template <typename SampleType>
    int32_t run(SampleType* const* in, SampleType* const* out, int32_t numChannels, int32_t offset,
                int32_t numSamples);

    bool active = false;
    bool fading = false;
    // A design change that came during a fade: it follows once the fade has ended, since a
    // fresh filter redirected mid-fade bursts.
    bool waiting = false;
    // Channels the last glide ran: one the block left out holds a history of a design that no
    // longer runs.
    int32_t ranChannels = 0;
    Design fadeFrom{};
    double rate = 44100;
    int32_t length = 1, done = 0, settle = 0;
    double gainFrom = 0, gainTo = 0;
    double gainNow = 0; // the factor of the last sample filtered
    Design now{};       // the coefficients of the last sample filtered
    Design start{}, target{};
};

namespace Detail
{

// The three outputs that history `h` leaves behind with no further input: two states give the
// same future exactly when these agree, for a third-order filter whose numerator and
// denominator share no root.
inline std::array<double, 3> zeroInputOutputs(const ToneStack::BilinearDesign& d, History<double> h)
{
    std::array<double, 3> y{};
    for (double& v : y)
    {
        v = d.b1 * h.x1 + d.b2 * h.x2 + d.b3 * h.x3 - d.a1 * h.y1 - d.a2 * h.y2 - d.a3 * h.y3;
        h = {0, h.x1, h.x2, v, h.y1, h.y2};
    }
    return y;
}

inline std::array<double, 3> zeroInputOutputs(const ToneStack::BilinearDesign& d, double w1,
                                              double w2, double w3)
{
    std::array<double, 3> y{};
    for (double& v : y)
    {
        const double w = -d.a1 * w1 - d.a2 * w2 - d.a3 * w3;
        v = d.b0 * w + d.b1 * w1 + d.b2 * w2 + d.b3 * w3;
        w3 = w2;
        w2 = w1;
        w1 = w;
    }
    return y;
}

} // namespace Detail

inline bool GlidingFilter::historiesSilent() const
{
    const auto zero = [](const auto& h)
    { return h.x1 == 0 && h.x2 == 0 && h.x3 == 0 && h.y1 == 0 && h.y2 == 0 && h.y3 == 0; };
    return std::all_of(states.begin(), states.end(),
                       [&](const FilterState& s)
                       { return zero(static_cast<const History<float>&>(s)) && zero(s.precise); });
}

inline bool GlidingFilter::decayedBelow(double floor) const
{
    const auto below = [floor](const auto& h)
    {
        return std::fabs(h.x1) < floor && std::fabs(h.x2) < floor && std::fabs(h.x3) < floor &&
               std::fabs(h.y1) < floor && std::fabs(h.y2) < floor && std::fabs(h.y3) < floor;
    };
    return !active && std::all_of(states.begin(), states.end(),
                                  [&](const FilterState& s) {
                                      return runsPrecise()
                                                 ? below(s.precise)
                                                 : below(static_cast<const History<float>&>(s));
                                  });
}

inline void GlidingFilter::follow(const FilterCoefficients& before, bool wasPrecise,
                                  double sampleRate, float g)
{
    const DesignInputs& after = coefficients;
    const bool designChanged = !(before == after);
    if (!designChanged && double(g) == (active ? gainTo : gainNow))
        return;
    // A history made at another rate means nothing at this one, and new coefficients meeting
    // it would burst: the filter starts afresh, as on activation.
    if (before.hasDesign() && before.lastSamplePeriod != after.lastSamplePeriod)
        silence();
    // A history that holds nothing has nothing to glide from.
    if (!before.hasDesign() || (!active && historiesSilent()))
    {
        gainNow = g;
        return;
    }
    rate = sampleRate;
    if (!active)
        enter(before, wasPrecise);
    if (!fading)
    {
        retarget(g);
        return;
    }
    // Mid-fade the gain goes on from where it stands; a new design waits for the fade's end.
    waiting = waiting || designChanged;
    const double f = double(done) / length;
    gainTo = g;
    gainFrom = f < 1 ? (gainNow - gainTo * f) / (1 - f) : gainTo;
}

// Sets off from the coefficients and gain of the last sample towards the design the filter
// holds and the factor `g`: a glide, or where either end has a pole near -1, a fresh filter
// faded in against the old one running on.
inline void GlidingFilter::retarget(double g)
{
    const Design next = coefficients.exact;
    settle = kSettleSamples;
    done = 0;
    gainFrom = gainNow;
    gainTo = g;
    if (nearMinusOne(now) || nearMinusOne(next) || fastPoleMoves(now, next))
    {
        for (FilterState& s : states)
        {
            s.fadingOut = s.glide;
            s.glide = GlideState{};
        }
        fadeFrom = now;
        fading = true;
        now = start = target = next;
        length = samplesIn(kFadeSeconds, rate);
        return;
    }
    start = now;
    target = next;
    length = samplesIn(kSeconds, rate);
}

// The direct form II state that gives the same future as each direct form I history, for the
// design that made those histories, as it ran (rounded to single precision where it did).
inline void GlidingFilter::enter(const FilterCoefficients& before, bool wasPrecise)
{
    now = before.exact;
    if (!wasPrecise)
        for (double* v : {&now.a1, &now.a2, &now.a3, &now.b0, &now.b1, &now.b2, &now.b3})
            *v = double(float(*v));
    std::array<std::array<double, 3>, 3> m{};
    for (int j = 0; j < 3; ++j)
    {
        const std::array<double, 3> column = Detail::zeroInputOutputs(
            now, j == 0 ? 1.0 : 0.0, j == 1 ? 1.0 : 0.0, j == 2 ? 1.0 : 0.0);
        for (int row = 0; row < 3; ++row)
            m[size_t(row)][size_t(j)] = column[size_t(row)];
    }
    for (FilterState& s : states)
    {
        const History<double> h = wasPrecise ? s.precise : s.History<float>::in<double>();
        const std::array<double, 3> w = Solve::linear3(m, Detail::zeroInputOutputs(now, h));
        s.glide = {w[0], w[1], w[2], h};
    }
    active = true;
}

inline void GlidingFilter::handOver()
{
    for (size_t ch = 0; ch < states.size(); ++ch)
    {
        FilterState& s = states[ch];
        // Left out of the glide's last samples, a channel starts afresh rather than meet the
        // new design with an old one's history.
        if (ch >= size_t(ranChannels))
            s = FilterState{};
        else if (runsPrecise())
            s.precise = s.glide.recent;
        else
            static_cast<History<float>&>(s) = s.glide.recent.in<float>();
    }
    active = fading = false;
}

template <typename SampleType>
int32_t GlidingFilter::run(SampleType* const* in, SampleType* const* out, int32_t numChannels,
                           int32_t offset, int32_t numSamples)
{
    ranChannels = numChannels;
    int32_t ran = 0;
    while (ran < numSamples && active)
    {
        Design next = now;
        double nextGain = gainNow;
        int32_t n = numSamples - ran;
        if (done < length)
        {
            n = std::min(n, length - done);
            next = coefficientsAt(done + n);
            nextGain = gainAt(done + n);
        }
        else
            n = std::min(n, settle);
        const double inv = 1.0 / n;
        const Design slope{(next.a1 - now.a1) * inv, (next.a2 - now.a2) * inv,
                           (next.a3 - now.a3) * inv, (next.b0 - now.b0) * inv,
                           (next.b1 - now.b1) * inv, (next.b2 - now.b2) * inv,
                           (next.b3 - now.b3) * inv};
        Detail::GlideKernel<SampleType> kernel{in,
                                               out,
                                               states.data(),
                                               offset + ran,
                                               n,
                                               fading,
                                               fadeFrom,
                                               now,
                                               slope,
                                               double(done) / length,
                                               1.0 / length,
                                               gainNow,
                                               (nextGain - gainNow) * inv};
        Detail::runChannels(kernel, in, out, states.data(), numChannels, offset + ran, n);
        now = next;
        gainNow = nextGain;
        if (done < length)
            done += n;
        else
            settle = std::max<int32_t>(0, settle - n);
        ran += n;
        if (done >= length && fading)
        {
            fading = false;
            if (waiting)
            {
                waiting = false;
                retarget(gainTo);
                continue;
            }
        }
        if (done >= length && settle == 0)
            handOver();
    }
    // As the plain filter's histories: one non-finite sample must not stay for good.
    for (FilterState& s : states)
        for (GlideState* g : {&s.glide, &s.fadingOut})
            if (!std::isfinite(g->w1) || !std::isfinite(g->recent.y1))
                *g = GlideState{};
    return ran;
}

template <typename SampleType>
void GlidingFilter::process(SampleType* const* in, SampleType* const* out, int32_t numChannels,
                            int32_t offset, int32_t numSamples, double sampleRate, float low,
                            float mid, float high, float gain, const Voicing& voicing,
                            Response response)
{
    const FilterCoefficients before = coefficients;
    const bool wasPrecise = runsPrecise();
    design(sampleRate, low, mid, high, voicing, response);
    follow(before, wasPrecise, sampleRate, gain * 4.0f);
    int32_t glided = 0;
    if (active && numChannels > 0 && numSamples > 0)
        glided = run(in, out, numChannels, offset, numSamples);
    Detail::filterBlock(in, out, *this, numChannels, offset + glided, numSamples - glided, gain);
}

// The tone-stack block filter with gliding design changes: as processAudio for a plain Filter
// once nothing moves, and bit for bit the same output then.
template <typename SampleType>
SampleType processAudio(SampleType** in, SampleType** out, GlidingFilter& filter, double sampleRate,
                        int32_t numChannels, int32_t numSamples, float low, float mid, float high,
                        float gain, const Voicing& voicing = kVoicings[0],
                        Response response = Response::Classic)
{
    filter.process(in, out, numChannels, 0, numSamples, sampleRate, low, mid, high, gain, voicing,
                   response);
    return 0;
}

} // namespace Veldrane::Kelmora
