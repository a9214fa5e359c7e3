#pragma once

#include "audioprocess.h"
#include "duration.h"
#include "filter.h"
#include "glidelanes.h"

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
// (knobs or components) or of the gain, the filter runs a direct form II in double precision,
// whose state is the input filtered by the poles alone and means nearly the same before and
// after a change, with the coefficients and the gain moving in a straight line to the new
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

    // What one channel carries while gliding: the direct form II state and the recent inputs
    // and outputs, which become the direct form I history at the hand-over.
    struct Channel
    {
        double w1 = 0, w2 = 0, w3 = 0;
        History<double> recent;
    };

    void setChannelCount(size_t count)
    {
        states.assign(count, FilterState{});
        channels.assign(count, Channel{});
        fadeChannels.assign(count, Channel{});
        ranLast.assign(count, false);
        active = fading = false;
    }
    bool gliding() const { return active; }
    // Nothing held: every history at exact zero and no glide.
    bool atRest() const { return !active && historiesSilent(); }
    // Every value of the running history below `floor` in magnitude, and no glide.
    bool decayedBelow(double floor) const;

    // Takes note of what the design just did (`before` is the design's inputs and precision
    // before it) and of the block's output factor, and starts or redirects a glide.
    void follow(const DesignInputs& before, bool wasPrecise, double sampleRate, float g);

    // Runs the glide on every channel that forEachFirstReader visits, channels sharing a buffer
    // taking the first one's output, and hands the filter back to the direct form I once the
    // glide has settled: there when `mayStopEarly`, else at the end of the block. Answers how
    // many samples it filtered.
    template <typename SampleType>
    int32_t run(SampleType** in, SampleType** out, int32_t numChannels, int32_t numSamples,
                bool mayStopEarly);

    // Clears every history and ends a glide: what a fresh filter holds.
    void silence()
    {
        for (FilterState& s : states)
            s = FilterState{};
        for (Channel& c : channels)
            c = Channel{};
        active = fading = false;
    }

private:
    using Design = ToneStack::BilinearDesign;

    // The double-precision design of kept inputs, at the glide's sample period.
    Design designOf(const DesignInputs& d) const
    {
        return ToneStack::bilinearDesign(samplePeriod, d.lastLow, d.lastMid, d.lastHigh, d.lastC1,
                                         d.lastC2, d.lastC3, d.lastR1, d.lastR2, d.lastR3,
                                         d.lastR4);
    }
    // The coefficients `done` samples into the glide, on the straight line from those it
    // started from to the target's; exactly the target's at its end. Every setting of the
    // network is stable, and so, over millions of pairs of settings at every standard rate,
    // is every point between two of them (tools/tables/move-table --stability).
    Design coefficientsAt(int32_t done) const
    {
        if (done >= length)
            return target;
        const double f = double(done) / double(length);
        const auto at = [f](double a, double b) { return a + (b - a) * f; };
        return {at(start.a1, target.a1), at(start.a2, target.a2), at(start.a3, target.a3),
                at(start.b0, target.b0), at(start.b1, target.b1), at(start.b2, target.b2),
                at(start.b3, target.b3)};
    }
    double gainAt(int32_t done) const
    {
        return done >= length ? gainTo : gainFrom + (gainTo - gainFrom) * double(done) / length;
    }
    bool historiesSilent() const;
    void enter(const DesignInputs& before, bool wasPrecise);
    void handOver();
    // Whether the design has a pole near z = -1: the Low 0, Mid 1 corner, where the network
    // loses an order and the bilinear design puts a pole on -1 that a zero cancels. A direct
    // form II's state swells there, and a glide to or from it overshoots; a fade does not.
    static bool nearMinusOne(const Design& d)
    {
        return 1 - d.a1 + d.a2 - d.a3 <
               0.25 * (1 + std::fabs(d.a1) + std::fabs(d.a2) + std::fabs(d.a3));
    }
    static Detail::GlideLanes<double> lanesOf(const Channel& c)
    {
        const History<double>& h = c.recent;
        return {c.w1, c.w2, c.w3, h.x1, h.x2, h.x3, h.y1, h.y2, h.y3};
    }
    static Channel channelOf(const Detail::GlideLanes<double>& l)
    {
        return {l.w1, l.w2, l.w3, {l.x1, l.x2, l.x3, l.y1, l.y2, l.y3}};
    }
#ifdef RUMBLET_VECTOR_GLIDE
    static Detail::GlideLanes<Detail::DoublePair> lanesOf(const Channel& a, const Channel& b)
    {
        using P = Detail::DoublePair;
        const History<double>&ha = a.recent, &hb = b.recent;
        return {P{a.w1, b.w1},   P{a.w2, b.w2},   P{a.w3, b.w3},
                P{ha.x1, hb.x1}, P{ha.x2, hb.x2}, P{ha.x3, hb.x3},
                P{ha.y1, hb.y1}, P{ha.y2, hb.y2}, P { ha.y3, hb.y3 }};
    }
    static void split(const Detail::GlideLanes<Detail::DoublePair>& l, Channel& a, Channel& b)
    {
        a = {l.w1[0], l.w2[0], l.w3[0], { l.x1[0], l.x2[0], l.x3[0], l.y1[0], l.y2[0], l.y3[0] }};
        b = {l.w1[1], l.w2[1], l.w3[1], { l.x1[1], l.x2[1], l.x3[1], l.y1[1], l.y2[1], l.y3[1] }};
    }
#endif
    // `n` samples from `offset` on every channel that forEachFirstReader visits, two at a time
    // where vectors allow.
    template <typename SampleType>
    void runSpan(SampleType** in, SampleType** out, int32_t numChannels, int32_t offset, int32_t n,
                 const Design& slope, double gStep);

    std::vector<Channel> channels;
    std::vector<Channel> fadeChannels; // the old filter while a fresh one fades in
    // Which channels the last run filtered: a channel the block left out holds a history of a
    // design that no longer runs.
    std::vector<bool> ranLast;
    bool active = false;
    bool fading = false;
    Design fadeFrom{};
    double samplePeriod = 0;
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

// Solves m·v = r by Gaussian elimination with partial pivoting.
inline std::array<double, 3> solve3(std::array<std::array<double, 3>, 3> m, std::array<double, 3> r)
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

inline void GlidingFilter::follow(const DesignInputs& before, bool wasPrecise, double sampleRate,
                                  float g)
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
    samplePeriod = 1.0 / sampleRate;
    if (!active)
        enter(before, wasPrecise);
    const Design next = designOf(after);
    settle = kSettleSamples;
    if (!fading && (nearMinusOne(now) || nearMinusOne(next)))
    {
        // A fresh filter, faded in against the old one running on.
        fadeChannels = channels;
        fadeFrom = now;
        for (Channel& c : channels)
            c = Channel{};
        fading = true;
        done = 0;
        length = samplesIn(kFadeSeconds, sampleRate);
    }
    if (fading)
    {
        // The fresh filter takes the newest design; the fade and the gain go on from where
        // they stand.
        now = start = target = next;
        const double f = double(done) / length;
        gainTo = g;
        gainFrom = f < 1 ? (gainNow - gainTo * f) / (1 - f) : gainTo;
        return;
    }
    start = now;
    target = next;
    gainFrom = gainNow;
    gainTo = g;
    length = samplesIn(kSeconds, sampleRate);
    done = 0;
}

// The direct form II state that gives the same future as each direct form I history, for the
// design that made those histories, as it ran (rounded to single precision where it did).
inline void GlidingFilter::enter(const DesignInputs& before, bool wasPrecise)
{
    now = designOf(before);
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
    for (size_t ch = 0; ch < states.size() && ch < channels.size(); ++ch)
    {
        const History<double> h =
            wasPrecise ? states[ch].precise : states[ch].History<float>::in<double>();
        const std::array<double, 3> w = Detail::solve3(m, Detail::zeroInputOutputs(now, h));
        channels[ch] = {w[0], w[1], w[2], h};
    }
    active = true;
}

inline void GlidingFilter::handOver()
{
    for (size_t ch = 0; ch < states.size() && ch < channels.size(); ++ch)
    {
        // Left out of the glide's last samples, a channel starts afresh rather than meet the
        // new design with an old one's history.
        if (!ranLast[ch])
        {
            states[ch] = FilterState{};
            channels[ch] = fadeChannels[ch] = Channel{};
        }
        else if (runsPrecise())
            states[ch].precise = channels[ch].recent;
        else
            static_cast<History<float>&>(states[ch]) = channels[ch].recent.in<float>();
    }
    active = fading = false;
}

template <typename SampleType>
void GlidingFilter::runSpan(SampleType** in, SampleType** out, int32_t numChannels, int32_t offset,
                            int32_t n, const Design& slope, double gStep)
{
    const double f = double(done) / length, fStep = 1.0 / length;
    const auto samples = [&](const auto& io, auto& oldLanes, auto& lanes)
    {
        if (fading)
            Detail::fadeSamples(io, oldLanes, lanes, fadeFrom, now, f, fStep, gainNow, gStep, n);
        else
            Detail::glideSamples(io, lanes, now, slope, gainNow, gStep, n);
    };
    const auto one = [&](int32_t ch)
    {
        Detail::GlideLanes<double> o = lanesOf(fadeChannels[size_t(ch)]);
        Detail::GlideLanes<double> s = lanesOf(channels[size_t(ch)]);
        samples(Detail::OneChannel<SampleType>{in[ch] + offset, out[ch] + offset}, o, s);
        fadeChannels[size_t(ch)] = channelOf(o);
        channels[size_t(ch)] = channelOf(s);
    };
#ifdef RUMBLET_VECTOR_GLIDE
    int32_t waiting = -1; // a channel without a partner yet
    Detail::forEachFirstReader(
        in, numChannels,
        [&](int32_t ch)
        {
            if (waiting < 0)
            {
                waiting = ch;
                return;
            }
            Channel& a = channels[size_t(waiting)];
            Channel& b = channels[size_t(ch)];
            Channel& oldA = fadeChannels[size_t(waiting)];
            Channel& oldB = fadeChannels[size_t(ch)];
            auto o = lanesOf(oldA, oldB);
            auto s = lanesOf(a, b);
            samples(Detail::TwoChannels<SampleType>{in[waiting] + offset, in[ch] + offset,
                                                    out[waiting] + offset, out[ch] + offset},
                    o, s);
            split(o, oldA, oldB);
            split(s, a, b);
            waiting = -1;
        });
    if (waiting >= 0)
        one(waiting);
#else
    Detail::forEachFirstReader(in, numChannels, one);
#endif
}

template <typename SampleType>
int32_t GlidingFilter::run(SampleType** in, SampleType** out, int32_t numChannels,
                           int32_t numSamples, bool mayStopEarly)
{
    for (size_t ch = 0; ch < ranLast.size(); ++ch)
        ranLast[ch] = ch < size_t(std::max(numChannels, 0));
    int32_t offset = 0;
    while (offset < numSamples && active)
    {
        Design next = now;
        double nextGain = gainNow;
        int32_t n = numSamples - offset;
        if (done < length)
        {
            n = std::min(n, length - done);
            next = coefficientsAt(done + n);
            nextGain = gainAt(done + n);
        }
        else if (mayStopEarly)
            n = std::min(n, settle);
        const double inv = 1.0 / n;
        const Design slope{(next.a1 - now.a1) * inv, (next.a2 - now.a2) * inv,
                           (next.a3 - now.a3) * inv, (next.b0 - now.b0) * inv,
                           (next.b1 - now.b1) * inv, (next.b2 - now.b2) * inv,
                           (next.b3 - now.b3) * inv};
        runSpan(in, out, numChannels, offset, n, slope, (nextGain - gainNow) * inv);
        now = next;
        gainNow = nextGain;
        if (done < length)
            done += n;
        else
            settle = std::max<int32_t>(0, settle - n);
        if (done >= length)
            fading = false;
        offset += n;
        if (done >= length && settle == 0)
            handOver();
    }
    for (int32_t ch = 0; ch < numChannels; ++ch)
    {
        const int32_t first = Detail::firstReader(in, ch);
        if (first == ch)
            continue;
        if (out[ch] != out[first])
            std::memcpy(out[ch], out[first], sizeof(SampleType) * size_t(offset));
        channels[size_t(ch)] = channels[size_t(first)];
        fadeChannels[size_t(ch)] = fadeChannels[size_t(first)];
        states[size_t(ch)] = states[size_t(first)];
    }
    // As the plain filter's histories: one non-finite sample must not stay for good.
    for (std::vector<Channel>* all : {&channels, &fadeChannels})
        for (Channel& c : *all)
            if (!std::isfinite(c.w1) || !std::isfinite(c.recent.y1))
                c = Channel{};
    return offset;
}

// The tone-stack block filter with gliding design changes: as processAudio for a plain Filter
// once nothing moves, and bit for bit the same output then.
template <typename SampleType>
SampleType processAudio(SampleType** in, SampleType** out, GlidingFilter& filter,
                        double sampleRate, int32_t numChannels, int32_t numSamples, float low,
                        float mid, float high, float gain,
                        const Voicing& voicing = kVoicings[0])
{
    const DesignInputs before = filter.coefficients;
    const bool wasPrecise = filter.runsPrecise();
    filter.design(sampleRate, low, mid, high, voicing);
    filter.follow(before, wasPrecise, sampleRate, gain * 4.0f);
    if (numChannels <= 0 || numSamples <= 0 || !filter.gliding())
    {
        Detail::filterBlock(in, out, filter, numChannels, numSamples, gain);
        return 0;
    }

    // The rest of a block after the hand-over runs plainly, where the channels are few enough
    // to point into it from the stack; otherwise the glide's form finishes the block.
    constexpr int32_t kMaxChannelsForRest = 8;
    const int32_t glided =
        filter.run(in, out, numChannels, numSamples, numChannels <= kMaxChannelsForRest);
    if (glided < numSamples)
    {
        SampleType* restIn[kMaxChannelsForRest];
        SampleType* restOut[kMaxChannelsForRest];
        for (int32_t ch = 0; ch < numChannels; ++ch)
        {
            restIn[ch] = in[ch] + glided;
            restOut[ch] = out[ch] + glided;
        }
        Detail::filterBlock(restIn, restOut, filter, numChannels, numSamples - glided, gain);
    }
    return 0;
}

} // namespace Veldrane::Kelmora
