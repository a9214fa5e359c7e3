#include "processorrig.h"
#include "reference_filter.h"

#include "plugids.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// What the host's output buffers hold before the block: anything at all.
constexpr float kStale = 7.0f;
constexpr int kSamples = 64;

enum class Mode
{
    Engaged,
    Bypassed,
    Silent, // every input channel marked silent
};

void switchTo(Mode mode, Block& block)
{
    if (mode == Mode::Bypassed)
        block.set(kBypassId, {1.0});
    if (mode == Mode::Silent)
        block.input.silenceFlags = (uint64(1) << block.input.numChannels) - 1;
}

enum class Content
{
    Filtered,
    Copied,
    Cleared,
};

struct LayoutCase
{
    const char* name;
    int inputs; // channels of the input bus; no input bus at all when negative
    int outputs;
    bool widenedWhileActive; // the host set a 5.1 layout after activation
    Mode mode;
    std::vector<Content> expected;
};

// Every output channel gets defined content: filtered where it has an input and a history,
// else a copy of its input, else silence; never what the host's buffer held before.
TEST(ProcessorBuses, EveryOutputChannelGetsDefinedContent)
{
    using enum Content;
    const LayoutCase cases[] = {
        {"more outputs than inputs", 1, 2, false, Mode::Engaged, {Filtered, Cleared}},
        {"more outputs than inputs", 1, 2, false, Mode::Bypassed, {Copied, Cleared}},
        {"more outputs than inputs", 1, 2, false, Mode::Silent, {Cleared, Cleared}},
        {"no input bus", -1, 2, false, Mode::Engaged, {Cleared, Cleared}},
        {"no input bus", -1, 2, false, Mode::Bypassed, {Cleared, Cleared}},
        {"fewer outputs than inputs", 2, 1, false, Mode::Engaged, {Filtered}},
        {"5.1 set while active",
         6,
         6,
         true,
         Mode::Engaged,
         {Filtered, Filtered, Copied, Copied, Copied, Copied}},
        {"5.1 set while active",
         6,
         6,
         true,
         Mode::Bypassed,
         {Copied, Copied, Copied, Copied, Copied, Copied}},
        {"5.1 set while active",
         6,
         6,
         true,
         Mode::Silent,
         {Cleared, Cleared, Cleared, Cleared, Cleared, Cleared}},
    };
    for (const LayoutCase& c : cases)
    {
        const std::string label = std::string(c.name) + ", mode " + std::to_string(int(c.mode));
        ProcessorRig h;
        if (c.widenedWhileActive)
        {
            SpeakerArrangement wide = SpeakerArr::k51;
            h.processor->setBusArrangements(&wide, 1, &wide, 1); // answer ignored, as hosts do
        }
        std::vector<std::vector<float>> in, out;
        std::vector<void*> inPointers, outPointers;
        for (int ch = 0; ch < c.inputs; ++ch)
            inPointers.push_back(in.emplace_back(noise(kSamples, 30 + ch)).data());
        for (int ch = 0; ch < c.outputs; ++ch)
            outPointers.push_back(out.emplace_back(kSamples, kStale).data());
        Block block(inPointers, outPointers, kSamples);
        if (c.inputs < 0)
            block.data.numInputs = 0;
        switchTo(c.mode, block);
        EXPECT_EQ(h.run(block), kResultOk) << label;

        ASSERT_EQ(c.expected.size(), size_t(c.outputs)) << label;
        for (int ch = 0; ch < c.outputs; ++ch)
        {
            switch (c.expected[ch])
            {
            case Filtered:
                EXPECT_EQ(out[ch], filteredAlone(in[ch])) << label << ", channel " << ch;
                break;
            case Copied:
                EXPECT_EQ(out[ch], in[ch]) << label << ", channel " << ch;
                break;
            case Cleared:
                EXPECT_EQ(out[ch], std::vector<float>(kSamples, 0.0f))
                    << label << ", channel " << ch;
                break;
            }
        }
    }
}

// A host that ignores the refused 64-bit set-up: copies and clears cover the whole block.
TEST(ProcessorBuses, SixtyFourBitBlocksWhileSetUpForThirtyTwoAreCopiedAndClearedWhole)
{
    for (Mode mode : {Mode::Engaged, Mode::Bypassed, Mode::Silent})
    {
        ProcessorRig h;
        ASSERT_EQ(h.setup(44100, kSample64), kResultFalse);
        std::vector<double> in(kSamples), out(kSamples, kStale), extra(kSamples, kStale);
        const std::vector<float> asFloat = noise(kSamples, 40);
        for (int i = 0; i < kSamples; ++i)
            in[i] = asFloat[i];
        Block block({in.data()}, {out.data(), extra.data()}, kSamples, kSample64);
        switchTo(mode, block);
        h.run(block);

        std::vector<double> expected(kSamples, 0.0);
        if (mode == Mode::Bypassed)
            expected = in;
        if (mode == Mode::Engaged)
        {
            const std::vector<float> filtered = filteredAlone(asFloat);
            expected.assign(filtered.begin(), filtered.end());
        }
        EXPECT_EQ(out, expected) << "mode " << int(mode);
        EXPECT_EQ(extra, std::vector<double>(kSamples, 0.0)) << "mode " << int(mode);
    }
}

// Hosts flush parameter changes with blocks of no samples, often without any buffers.
TEST(ProcessorBuses, BlocksOfNoSamplesTouchNoBufferButApplyParameters)
{
    for (Mode mode : {Mode::Engaged, Mode::Bypassed, Mode::Silent})
        for (bool nullArrays : {true, false})
        {
            ProcessorRig h;
            Block block({nullptr, nullptr}, {nullptr, nullptr}, 0);
            if (nullArrays)
                block.input.channelBuffers32 = block.output.channelBuffers32 = nullptr;
            block.set(kLowId, {0.7});
            switchTo(mode, block);
            EXPECT_EQ(h.run(block), kResultOk);

            float low = 0;
            std::memcpy(&low, h.state().data(), 4);
            EXPECT_EQ(low, 0.7f);
        }
}

// A mono source: the host hands several channels one buffer. The first channel to use a
// buffer decides what it holds; none of the others overwrites that with silence or a copy.
TEST(ProcessorBuses, ChannelsSharingOneBufferAllCarryTheSource)
{
    struct SharingCase
    {
        const char* name;
        std::vector<int> inputs, outputs; // 0 is the source's buffer, 1 and 2 other buffers
    };
    const SharingCase cases[] = {
        {"mono track in place", {0, 0}, {0, 0}},
        {"mono track into separate outputs", {0, 0}, {1, 2}},
        {"one input fanned out in place", {0}, {0, 0}},
    };
    for (const SharingCase& c : cases)
        for (Mode mode : {Mode::Engaged, Mode::Bypassed})
        {
            const std::vector<float> dry = noise(kSamples, 50);
            std::vector<std::vector<float>> buffers = {dry, std::vector<float>(kSamples, kStale),
                                                       std::vector<float>(kSamples, kStale)};
            std::vector<void*> in, out;
            for (int index : c.inputs)
                in.push_back(buffers[index].data());
            for (int index : c.outputs)
                out.push_back(buffers[index].data());
            ProcessorRig h;
            Block block(in, out, kSamples);
            switchTo(mode, block);
            h.run(block);
            const std::vector<float> expected = mode == Mode::Engaged ? filteredAlone(dry) : dry;
            for (int index : c.outputs)
                EXPECT_EQ(buffers[index], expected)
                    << c.name << ", mode " << int(mode) << ", buffer " << index;
        }
}

} // namespace
