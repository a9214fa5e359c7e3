#pragma once

#include "channelfilter.h"
#include "filter.h"

#include <cstdint>
#include <cstring>

// The single-precision design runs two channels at a time in vector lanes where the compiler
// offers GCC's vector extensions, and channel after channel elsewhere or when
// RUMBLET_PLAIN_FILTER is defined; both give the same output, bit for bit.
#if !defined(RUMBLET_PLAIN_FILTER) && defined(__has_builtin)
#if __has_builtin(__builtin_shufflevector)
#define RUMBLET_VECTOR_FILTER 1
#endif
#endif

#ifdef RUMBLET_VECTOR_FILTER
#include "pairfilter.h"
#endif

namespace Veldrane::Kelmora
{

namespace Detail
{

// The first channel that reads the same input buffer as channel `ch`; `ch` itself if none.
template <typename SampleType> int32_t firstReader(SampleType* const* in, int32_t ch)
{
    for (int32_t earlier = 0; earlier < ch; ++earlier)
        if (in[earlier] == in[ch])
            return earlier;
    return ch;
}

// Calls `filter(ch)` for each channel that is the first to read its input buffer.
template <typename SampleType, typename Visit>
void forEachFirstReader(SampleType* const* in, int32_t numChannels, Visit filter)
{
    for (int32_t ch = 0; ch < numChannels; ++ch)
        if (firstReader(in, ch) == ch)
            filter(ch);
}

// The single-precision design over every channel that forEachFirstReader visits.
template <typename SampleType>
void filterSinglePrecision(SampleType** in, SampleType** out, Filter& filter, int32_t numChannels,
                           int32_t numSamples, float g)
{
    const Filter::FilterCoefficients& c = filter.coefficients;
#ifdef RUMBLET_VECTOR_FILTER
    int32_t waiting = -1; // a channel without a partner yet
    forEachFirstReader(in, numChannels,
                       [&](int32_t ch)
                       {
                           if (waiting < 0)
                           {
                               waiting = ch;
                               return;
                           }
                           filterChannelPair(in[waiting], in[ch], out[waiting], out[ch], c,
                                             filter.states[waiting], filter.states[ch], g,
                                             numSamples);
                           waiting = -1;
                       });
    if (waiting >= 0)
    {
        // A channel without a partner runs in both lanes: the twin computes the same values
        // and writes them to the same place.
        History<float> twin = filter.states[waiting];
        filterChannelPair(in[waiting], in[waiting], out[waiting], out[waiting], c,
                          filter.states[waiting], twin, g, numSamples);
    }
#else
    forEachFirstReader(in, numChannels,
                       [&](int32_t ch)
                       { filterChannel(in[ch], out[ch], c, filter.states[ch], g, numSamples); });
#endif
}

// A channel that reads the same buffer as an earlier one was not filtered again: it takes
// that channel's output and history.
template <typename SampleType>
void shareFirstReaders(SampleType** in, SampleType** out, Filter& filter, int32_t numChannels,
                       int32_t numSamples)
{
    for (int32_t ch = 0; ch < numChannels; ++ch)
    {
        const int32_t first = firstReader(in, ch);
        if (first == ch)
            continue;
        if (out[ch] != out[first])
            std::memcpy(out[ch], out[first], sizeof(SampleType) * size_t(numSamples));
        filter.states[ch] = filter.states[first];
    }
}

// Filters every channel of the block with the design the filter holds and applies the output
// gain; see processAudio.
template <typename SampleType>
void filterBlock(SampleType** in, SampleType** out, Filter& filter, int32_t numChannels,
                 int32_t numSamples, float gain)
{
    if (numChannels <= 0 || numSamples <= 0)
        return;
    const float g = gain * 4.0f;
    if (filter.runsPrecise())
        forEachFirstReader(in, numChannels,
                           [&](int32_t ch)
                           {
                               filterChannel(in[ch], out[ch], filter.preciseCoefficients,
                                             filter.states[ch].precise, double(g), numSamples);
                           });
    else
        filterSinglePrecision(in, out, filter, numChannels, numSamples, g);
    shareFirstReaders(in, out, filter, numChannels, numSamples);
}

} // namespace Detail

// Redesigns the filter if the rate, a knob or the voicing changed, then filters every channel of
// the block and applies the output gain (4 x gain, so 0.25 is unity). `out[ch]` may be `in[ch]`; a
// buffer that several channels read is filtered once, by the first of them, and the others
// take its output. `filter.states` must hold at least `numChannels` histories. Real-time safe.
template <typename SampleType>
SampleType processAudio(SampleType** in, SampleType** out, Filter& filter, double sampleRate,
                        int32_t numChannels, int32_t numSamples, float low, float mid, float high,
                        float gain, const Voicing& voicing = kVoicings[0])
{
    filter.design(sampleRate, low, mid, high, voicing);
    Detail::filterBlock(in, out, filter, numChannels, numSamples, gain);
    return 0;
}

} // namespace Veldrane::Kelmora
