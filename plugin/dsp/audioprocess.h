#pragma once

#include "channelpairs.h"
#include "filter.h"

#include <cstdint>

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
#else
#include "channelfilter.h"
#endif

namespace Veldrane::Kelmora
{

namespace Detail
{

// Filters `numSamples` of every channel from `offset` on with the design the filter holds and
// applies the output gain; see processAudio.
template <typename SampleType>
void filterBlock(SampleType* const* in, SampleType* const* out, Filter& filter,
                 int32_t numChannels, int32_t offset, int32_t numSamples, float gain)
{
    if (numChannels <= 0 || numSamples <= 0)
        return;
    const float g = gain * 4.0f;
    Filter::FilterState* states = filter.states.data();
    if (filter.runsPrecise())
    {
        ChannelByChannel<SampleType, double> kernel{
            in, out, states, filter.preciseCoefficients, double(g), offset, numSamples};
        runChannels(kernel, in, out, states, numChannels, offset, numSamples);
        return;
    }
#ifdef RUMBLET_VECTOR_FILTER
    SinglePrecisionPairs<SampleType> kernel{in,        out, states, filter.coefficients, g,
                                            offset, numSamples};
#else
    ChannelByChannel<SampleType, float> kernel{in, out, states, filter.coefficients, g,
                                               offset, numSamples};
#endif
    runChannels(kernel, in, out, states, numChannels, offset, numSamples);
}

} // namespace Detail

// Redesigns the filter if the rate, a knob, the voicing or the response changed, then filters every
// channel of the block and applies the output gain (4 x gain, so 0.25 is unity). `out[ch]` may be
// `in[ch]`; a buffer that several channels read is filtered once, by the first of them, and the
// others take its output. `filter.states` must hold at least `numChannels` histories. Real-time
// safe.
template <typename SampleType>
SampleType processAudio(SampleType** in, SampleType** out, Filter& filter, double sampleRate,
                        int32_t numChannels, int32_t numSamples, float low, float mid, float high,
                        float gain, const Voicing& voicing = kVoicings[0],
                        Response response = Response::Classic)
{
    filter.design(sampleRate, low, mid, high, voicing, response);
    Detail::filterBlock(in, out, filter, numChannels, 0, numSamples, gain);
    return 0;
}

} // namespace Veldrane::Kelmora
