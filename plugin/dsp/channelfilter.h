#pragma once

#include "filter.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Veldrane::Kelmora::Detail
{

// One non-finite sample would otherwise leave the channel outputting NaN for good. A
// non-finite value anywhere in a history reaches the newest output (through b0·x or a·y, and
// no later sum makes it finite again), so y1 alone tells which histories hold one. A history
// entirely below single precision's normal range would ring on in subnormals, many times as
// slow as normal numbers where the host leaves flush-to-zero off: it goes to exact zero, which
// changes the output only below 1e-38.
template <typename Real> History<Real> finiteOrCleared(const History<Real>& h)
{
    constexpr Real tiny = Real(std::numeric_limits<float>::min());
    const bool subnormal = std::fabs(h.x1) < tiny && std::fabs(h.x2) < tiny &&
                           std::fabs(h.x3) < tiny && std::fabs(h.y1) < tiny &&
                           std::fabs(h.y2) < tiny && std::fabs(h.y3) < tiny;
    return std::isfinite(h.y1) && !subnormal ? h : History<Real>{};
}

// The difference equation written out for one channel, every product and sum in the
// precision of the coefficient set, in this order: y = b0·x + b1·x1, + b2·x2, + b3·x3,
// − a1·y1, − a2·y2, − a3·y3. Each input is read before its output is written, so `out` may be
// `in`.
template <typename Real, typename SampleType>
void filterChannel(const SampleType* in, SampleType* out, const CoefficientSet<Real>& design,
                   History<Real>& history, Real g, int32_t numSamples)
{
    // Local copies: a store to `out` could otherwise change them for all the compiler knows.
    const CoefficientSet<Real> c = design;
    History<Real> s = history;
    for (int32_t i = 0; i < numSamples; ++i)
    {
        const Real x = Real(in[i]);
        Real y = c.b0 * x + c.b1 * s.x1;
        y = y + c.b2 * s.x2;
        y = y + c.b3 * s.x3;
        y = y - c.a1 * s.y1;
        y = y - c.a2 * s.y2;
        y = y - c.a3 * s.y3;
        s = {x, s.x1, s.x2, y, s.y1, s.y2};
        out[i] = SampleType(g * y);
    }
    history = finiteOrCleared(s);
}

// The history a design of precision `Real` runs on.
template <typename Real> History<Real>& historyFor(Filter::FilterState& s)
{
    if constexpr (std::is_same_v<Real, float>)
        return s;
    else
        return s.precise;
}

// The design in the precision `Real`, channel after channel: the precise design everywhere, and
// the single-precision one where vectors are not at hand.
template <typename SampleType, typename Real> struct ChannelByChannel
{
    static constexpr bool kPairs = false;
    SampleType* const* in;
    SampleType* const* out;
    Filter::FilterState* states;
    const CoefficientSet<Real>& design;
    Real g;
    int32_t offset, numSamples;

    void one(int32_t ch)
    {
        filterChannel(in[ch] + offset, out[ch] + offset, design, historyFor<Real>(states[ch]), g,
                      numSamples);
    }
};

} // namespace Veldrane::Kelmora::Detail
