#pragma once

#include "duration.h"

#include <algorithm>
#include <cstdint>

namespace Veldrane::Kelmora
{

// A straight crossfade between the dry and the filtered signal, for switching the effect in
// and out without a click: the two are the same music, so their gains add to one. Settled, it
// passes one of them bit for bit.
// Threads: one thread at a time (the processor's audio thread).
class SwitchFade
{
public:
    static constexpr double kSeconds = 0.01;

    void setSampleRate(double sampleRate) { length = samplesIn(kSeconds, sampleRate); }
    // Starts from `wet` without a fade: the first block after activation has nothing to fade
    // from.
    void settleAt(bool wet)
    {
        target = wet;
        position = wet ? length : 0;
    }
    void fadeTo(bool wet) { target = wet; }
    bool settled() const { return position == (target ? length : 0); }
    bool wetSettled() const { return target && settled(); }

    // Writes `n` samples of the fade into `out` (which may be `dry`) and moves it on.
    template <typename SampleType>
    void mix(const SampleType* dry, const SampleType* wet, SampleType* out, int32_t n) const
    {
        int32_t p = position;
        for (int32_t i = 0; i < n; ++i)
        {
            p = step(p);
            const SampleType w = SampleType(double(p) / double(length));
            out[i] = (SampleType(1) - w) * dry[i] + w * wet[i];
        }
    }
    void advance(int32_t n)
    {
        position = target ? std::min(length, position + n) : std::max(0, position - n);
    }

private:
    int32_t step(int32_t p) const { return target ? std::min(length, p + 1) : std::max(0, p - 1); }

    int32_t length = 441;
    int32_t position = 441;
    bool target = true;
};

} // namespace Veldrane::Kelmora
