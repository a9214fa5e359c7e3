#pragma once

#include <cstdint>
#include <cstring>

namespace Veldrane::Kelmora::Detail
{

// The first channel that reads the same input buffer as channel `ch`; `ch` itself if none.
template <typename SampleType> int32_t firstReader(SampleType* const* in, int32_t ch)
{
    for (int32_t earlier = 0; earlier < ch; ++earlier)
        if (in[earlier] == in[ch])
            return earlier;
    return ch;
}

// The one channel driver of every form the filter runs in. A buffer that several channels read
// (a mono source on both sides of a stereo bus) is filtered once, by the first of them; the
// others take its output and state afterwards. Kernels that run two channels side by side
// (`Kernel::kPairs`) get the first readers two at a time, and one alone when their count is
// odd; any number of channels. The kernel knows the span it runs: `numSamples` from `offset`.
template <typename Kernel, typename SampleType, typename State>
void runChannels(Kernel& kernel, SampleType* const* in, SampleType* const* out, State* states,
                 int32_t numChannels, int32_t offset, int32_t numSamples)
{
    int32_t waiting = -1; // a channel without a partner yet
    for (int32_t ch = 0; ch < numChannels; ++ch)
    {
        if (firstReader(in, ch) != ch)
            continue;
        if constexpr (Kernel::kPairs)
        {
            if (waiting < 0)
            {
                waiting = ch;
                continue;
            }
            kernel.pair(waiting, ch);
            waiting = -1;
        }
        else
            kernel.one(ch);
    }
    if (waiting >= 0)
        kernel.one(waiting);
    for (int32_t ch = 0; ch < numChannels; ++ch)
    {
        const int32_t first = firstReader(in, ch);
        if (first == ch)
            continue;
        if (out[ch] != out[first])
            std::memcpy(out[ch] + offset, out[first] + offset, sizeof(SampleType) * size_t(numSamples));
        states[ch] = states[first];
    }
}

} // namespace Veldrane::Kelmora::Detail
