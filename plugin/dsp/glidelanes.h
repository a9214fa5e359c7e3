#pragma once

#include "filter.h"

#include <cstdint>

// Two channels run side by side in the two lanes of one vector where the compiler offers GCC's
// vector extensions (as the plain filter's pair form does), one at a time elsewhere; each lane
// does exactly the arithmetic of the one-channel form.
#if !defined(RUMBLET_PLAIN_FILTER) && defined(__has_builtin)
#if __has_builtin(__builtin_shufflevector)
#define RUMBLET_VECTOR_GLIDE 1
#endif
#endif

namespace Veldrane::Kelmora::Detail
{

#ifdef RUMBLET_VECTOR_GLIDE
typedef double DoublePair __attribute__((vector_size(16)));
#endif

// One or two channels' direct form II state and recent inputs and outputs, in lanes of V.
template <typename V> struct GlideLanes
{
    V w1, w2, w3;
    V x1, x2, x3, y1, y2, y3;
};

// One sample of the direct form II: w = x - a·w, y = b·w. Only a1·w1 waits for the newest
// state; the rest is formed while it is computed (half the latency of the written order).
template <typename V> V formTwo(const ToneStack::BilinearDesign& d, V x, V& w1, V& w2, V& w3)
{
    const V older = x - d.a2 * w2 - d.a3 * w3;
    const V past = d.b1 * w1 + d.b2 * w2 + d.b3 * w3;
    const V w = older - d.a1 * w1;
    w3 = w2;
    w2 = w1;
    w1 = w;
    return d.b0 * w + past;
}

template <typename V> void remember(GlideLanes<V>& s, V x, V y)
{
    s.x3 = s.x2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y3 = s.y2;
    s.y2 = s.y1;
    s.y1 = y;
}

// `n` samples with the coefficients and the gain moving by `slope` and `gStep` a sample.
template <typename V, typename Io>
void glideSamples(const Io& io, GlideLanes<V>& state, ToneStack::BilinearDesign d,
                  const ToneStack::BilinearDesign& slope, double g, double gStep, int32_t n)
{
    GlideLanes<V> s = state; // local: a store to the output could otherwise change it
    for (int32_t i = 0; i < n; ++i)
    {
        d.a1 += slope.a1;
        d.a2 += slope.a2;
        d.a3 += slope.a3;
        d.b0 += slope.b0;
        d.b1 += slope.b1;
        d.b2 += slope.b2;
        d.b3 += slope.b3;
        g += gStep;
        const V x = io.load(i);
        const V y = formTwo(d, x, s.w1, s.w2, s.w3);
        remember(s, x, y);
        io.store(i, g * y);
    }
    state = s;
}

// `n` samples of the old design's output faded into the new one's, by `f` moving by `fStep`.
template <typename V, typename Io>
void fadeSamples(const Io& io, GlideLanes<V>& oldState, GlideLanes<V>& state,
                 const ToneStack::BilinearDesign& from, const ToneStack::BilinearDesign& d,
                 double f, double fStep, double g, double gStep, int32_t n)
{
    GlideLanes<V> o = oldState, s = state;
    for (int32_t i = 0; i < n; ++i)
    {
        f += fStep;
        g += gStep;
        const V x = io.load(i);
        const V yo = formTwo(from, x, o.w1, o.w2, o.w3);
        const V y = formTwo(d, x, s.w1, s.w2, s.w3);
        remember(s, x, y);
        io.store(i, g * ((1 - f) * yo + f * y));
    }
    oldState = o;
    state = s;
}

template <typename SampleType> struct OneChannel
{
    const SampleType* in;
    SampleType* out;
    double load(int32_t i) const { return double(float(in[i])); }
    void store(int32_t i, double v) const { out[i] = SampleType(v); }
};

#ifdef RUMBLET_VECTOR_GLIDE
// Both inputs of a frame are read before either output is written, so the channels may be
// processed in place.
template <typename SampleType> struct TwoChannels
{
    const SampleType* inA;
    const SampleType* inB;
    SampleType* outA;
    SampleType* outB;
    DoublePair load(int32_t i) const
    {
        return DoublePair{double(float(inA[i])), double(float(inB[i]))};
    }
    void store(int32_t i, DoublePair v) const
    {
        outA[i] = SampleType(v[0]);
        outB[i] = SampleType(v[1]);
    }
};
#endif

inline GlideLanes<double> lanesOf(const GlideState& c)
{
    const History<double>& h = c.recent;
    return {c.w1, c.w2, c.w3, h.x1, h.x2, h.x3, h.y1, h.y2, h.y3};
}

inline GlideState stateOf(const GlideLanes<double>& l)
{
    return {l.w1, l.w2, l.w3, {l.x1, l.x2, l.x3, l.y1, l.y2, l.y3}};
}

#ifdef RUMBLET_VECTOR_GLIDE
inline GlideLanes<DoublePair> lanesOf(const GlideState& a, const GlideState& b)
{
    const GlideLanes<double> x = lanesOf(a), y = lanesOf(b);
    return {DoublePair{x.w1, y.w1}, DoublePair{x.w2, y.w2}, DoublePair{x.w3, y.w3},
            DoublePair{x.x1, y.x1}, DoublePair{x.x2, y.x2}, DoublePair{x.x3, y.x3},
            DoublePair{x.y1, y.y1}, DoublePair{x.y2, y.y2}, DoublePair{x.y3, y.y3}};
}

inline void split(const GlideLanes<DoublePair>& l, GlideState& a, GlideState& b)
{
    for (int lane = 0; lane < 2; ++lane)
        (lane == 0 ? a : b) = stateOf({l.w1[lane], l.w2[lane], l.w3[lane], l.x1[lane], l.x2[lane],
                                       l.x3[lane], l.y1[lane], l.y2[lane], l.y3[lane]});
}
#endif

// One span of a glide or a fade: `numSamples` from `offset`, the coefficients starting at `now`
// and moving by `slope` a sample, the fade at `f` moving by `fStep`, the gain at `g` moving by
// `gStep`.
template <typename SampleType> struct GlideKernel
{
#ifdef RUMBLET_VECTOR_GLIDE
    static constexpr bool kPairs = true;
#else
    static constexpr bool kPairs = false;
#endif
    SampleType* const* in;
    SampleType* const* out;
    Filter::FilterState* states;
    int32_t offset, numSamples;
    bool fading;
    const ToneStack::BilinearDesign &from, &now, &slope;
    double f, fStep, g, gStep;

    template <typename Io, typename V>
    void samples(const Io& io, GlideLanes<V>& fadingOut, GlideLanes<V>& glide) const
    {
        if (fading)
            fadeSamples(io, fadingOut, glide, from, now, f, fStep, g, gStep, numSamples);
        else
            glideSamples(io, glide, now, slope, g, gStep, numSamples);
    }

    void one(int32_t ch)
    {
        Filter::FilterState& s = states[ch];
        GlideLanes<double> old = lanesOf(s.fadingOut), glide = lanesOf(s.glide);
        samples(OneChannel<SampleType>{in[ch] + offset, out[ch] + offset}, old, glide);
        s.fadingOut = stateOf(old);
        s.glide = stateOf(glide);
    }

#ifdef RUMBLET_VECTOR_GLIDE
    void pair(int32_t a, int32_t b)
    {
        Filter::FilterState &sa = states[a], &sb = states[b];
        GlideLanes<DoublePair> old = lanesOf(sa.fadingOut, sb.fadingOut);
        GlideLanes<DoublePair> glide = lanesOf(sa.glide, sb.glide);
        samples(TwoChannels<SampleType>{in[a] + offset, in[b] + offset, out[a] + offset,
                                        out[b] + offset},
                old, glide);
        split(old, sa.fadingOut, sb.fadingOut);
        split(glide, sa.glide, sb.glide);
    }
#endif
};

} // namespace Veldrane::Kelmora::Detail
