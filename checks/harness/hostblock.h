#pragma once

#include "block.h"
#include "expect.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

inline constexpr int32_t kMaxBlockChannels = 6;

// How a host lays out one block's buffers.
struct BlockLayout
{
    enum class Missing
    {
        nothing,
        channelArrays,   // null channel-buffer arrays (0-sample blocks only)
        channelPointers, // null pointers in the arrays (0-sample blocks only)
    };

    int32_t inputs = 2;  // channels of input bus 0
    int32_t outputs = 2; // channels of output bus 0
    int32_t samples = 0;
    bool sharedInput = false; // every input channel reads input 0's buffer
    uint8_t inPlace = 0;      // bit c: output c is input c's buffer
    uint64_t silenceFlags = 0;
    uint32_t noiseSeed = 1;
    Missing missing = Missing::nothing;

    bool allInputsSilent() const
    {
        const uint64_t every = (uint64_t(1) << inputs) - 1;
        return (silenceFlags & every) == every;
    }
};

// What filtered output must stay within.
enum class OutputRange
{
    any,
    finite,
    bounded, // within kStableBound
};

// What the processor must have made of a block.
enum class BlockPath
{
    silent,   // every input channel flagged silent: separate outputs cleared
    dry,      // switched off or bypassed: outputs copy their inputs exactly
    filtered, // filtered: only the range of its output can be told
};

// One block's buffers in 32- or 64-bit samples. Outputs of their own start as a NaN sentinel so
// that a channel the processor never wrote shows; the inputs are kept as they were before the
// block for comparison.
// Threads: one caller at a time.
template <typename Sample> class HostBlock
{
public:
    HostBlock()
    {
        for (auto* store : {&inputStore, &outputStore, &originals})
            for (auto& channel : *store)
                channel.resize(kMaxBlockSamples);
    }

    // Points `input` and `output` at buffers laid out as `layout` says and fills them.
    void prepare(const BlockLayout& layout, Steinberg::Vst::AudioBusBuffers& input,
                 Steinberg::Vst::AudioBusBuffers& output)
    {
        this->layout = layout;
        uint32_t noise = layout.noiseSeed | 1;
        for (int32_t c = 0; c < layout.inputs; ++c)
        {
            const bool shared = layout.sharedInput && c > 0;
            in[c] = shared ? in[0] : inputStore[c].data();
            if (!shared)
                for (int32_t i = 0; i < layout.samples; ++i)
                    in[c][i] = nextNoise(noise);
            std::copy_n(in[c], layout.samples, originals[c].begin());
        }
        for (int32_t c = 0; c < layout.outputs; ++c)
        {
            const bool inPlace = c < layout.inputs && ((layout.inPlace >> c) & 1) != 0;
            out[c] = inPlace ? in[c] : outputStore[c].data();
            if (!inPlace)
                std::fill_n(out[c], layout.samples, sentinel());
        }
        if (layout.missing == BlockLayout::Missing::channelPointers)
        {
            in.fill(nullptr);
            out.fill(nullptr);
        }
        const bool arrays = layout.missing != BlockLayout::Missing::channelArrays;
        input.numChannels = layout.inputs;
        input.silenceFlags = layout.silenceFlags;
        output.numChannels = layout.outputs;
        output.silenceFlags = 0;
        setChannels(input, arrays ? in.data() : nullptr);
        setChannels(output, arrays ? out.data() : nullptr);
    }

    // A stable tone stack with fixed knobs turns input within -1..1 into output far inside this
    // bound (four times the sum of its impulse response's magnitudes, about 12 at most); an
    // unstable one passes it within a fraction of a second, long before its output overflows.
    static constexpr double kStableBound = 1000;

    // Every output channel written, and as `path` demands; filtered output within `range`.
    void check(BlockPath path, OutputRange range) const
    {
        if (layout.samples == 0 || layout.missing != BlockLayout::Missing::nothing)
            return;
        for (int32_t c = 0; c < layout.outputs; ++c)
        {
            const Sample* samples = out[c];
            const Sample* end = samples + layout.samples;
            expect(std::none_of(samples, end, isSentinel), "an output channel was left unwritten");
            if (c >= layout.inputs)
                expect(std::all_of(samples, end, isZero),
                       "an output channel without an input is not silent");
            else if (path == BlockPath::silent && samples != in[c])
                expect(std::all_of(samples, end, isZero), "a silent block was not cleared");
            else if (path != BlockPath::filtered)
                expect(std::equal(samples, end, originals[c].begin(), sameBits),
                       "a dry or in-place silent channel differs from its input");
            else if (range == OutputRange::finite)
                expect(std::all_of(samples, end, isFinite),
                       "input within -1..1 and knobs within 0..1 gave non-finite output");
            else if (range == OutputRange::bounded)
                expect(std::all_of(samples, end, isBounded),
                       "input within -1..1 and steady knobs within 0..1 gave unbounded output");
        }
    }

private:
    using Bits = std::conditional_t<sizeof(Sample) == 4, uint32_t, uint64_t>;

    static Sample sentinel()
    {
        return std::bit_cast<Sample>(sizeof(Sample) == 4 ? Bits(0x7FA5A5A5u)
                                                         : Bits(0x7FF4A5A5A5A5A5A5ull));
    }
    static bool isSentinel(Sample s)
    {
        return std::bit_cast<Bits>(s) == std::bit_cast<Bits>(sentinel());
    }
    static bool isZero(Sample s) { return s == 0; }
    static bool isFinite(Sample s) { return std::isfinite(s); }
    static bool isBounded(Sample s) { return std::abs(s) <= Sample(kStableBound); }
    static bool sameBits(Sample a, Sample b)
    {
        return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
    }

    // Full-scale noise from a linear congruential generator: finite, within -1..1.
    static Sample nextNoise(uint32_t& state)
    {
        state = state * 1664525u + 1013904223u;
        return Sample(int32_t(state)) / Sample(2147483648.0);
    }

    static void setChannels(Steinberg::Vst::AudioBusBuffers& bus, Sample** channels)
    {
        if constexpr (sizeof(Sample) == 4)
            bus.channelBuffers32 = channels;
        else
            bus.channelBuffers64 = channels;
    }

    using Store = std::array<std::vector<Sample>, kMaxBlockChannels>;
    Store inputStore, outputStore, originals;
    std::array<Sample*, kMaxBlockChannels> in{}, out{};
    BlockLayout layout;
};

} // namespace Veldrane::Kelmora::Harness
