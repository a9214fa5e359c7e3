#pragma once

#include "plugids.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

namespace Veldrane::Kelmora::Stress
{

// The host's way for edits from the UI thread to reach the processor: the latest value of each
// parameter waits in an atomic until the audio thread turns it into a queue point of the next
// block.
// Threads: send() on the UI thread, drain() on the audio thread; nothing else is shared.
class Automation
{
public:
    static constexpr std::array<Steinberg::Vst::ParamID, 8> kTags = {
        kBypassId, kLowId, kMidId, kHighId, kGainId, kOnId, kVoicingId, kResponseId};

    void send(size_t parameter, double value)
    {
        pending[parameter].store(encode(value), std::memory_order_release);
    }

    void drain(Steinberg::Vst::ParameterChanges& changes)
    {
        changes.clearQueue();
        for (size_t i = 0; i < kTags.size(); ++i)
        {
            const uint64_t bits = pending[i].exchange(kNothing, std::memory_order_acquire);
            if (bits == kNothing)
                continue;
            Steinberg::int32 index = 0;
            if (auto* queue = changes.addParameterData(kTags[i], index))
                queue->addPoint(0, decode(bits), index);
        }
    }

private:
    // Values are in 0..1, so their bit patterns never reach this one.
    static constexpr uint64_t kNothing = ~uint64_t(0);

    static uint64_t encode(double value) { return std::bit_cast<uint64_t>(value); }
    static double decode(uint64_t bits) { return std::bit_cast<double>(bits); }

    std::array<std::atomic<uint64_t>, kTags.size()> pending{kNothing, kNothing, kNothing, kNothing,
                                                            kNothing, kNothing, kNothing};
};

} // namespace Veldrane::Kelmora::Stress
