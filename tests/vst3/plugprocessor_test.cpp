/*
 * Tests the processor's parameter handling, audio paths, setup, activation and bus layouts by
 * running ProcessorRig blocks. Outputs are compared with the Engine run directly, with the
 * reference filter, or with the input itself. Most tests run one block and then read either the
 * output buffers or the saved state. fields() decodes the saved state into StateFields, so a test
 * can see the values the processor holds without reaching inside it.
 */
#include "processorrig.h"
#include "reference_filter.h"
#include "savedstate.h"

#include "audioprocess.h"
#include "engine.h"
#include "plugids.h"

#include "public.sdk/source/vst/vstbus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// Mirrors the saved state: four knob floats, then on, bypass, voicing and response as int32. Its
// eight 4-byte members make the 32 bytes that getState writes, in that order.
struct StateFields
{
    float low, mid, high, gain;
    int32 on, bypass, voicing, response;
};

StateFields fields(const std::vector<uint8_t>& bytes)
{
    StateFields f{};
    // Flags a state of any other size, which would mean this layout no longer matches.
    EXPECT_EQ(bytes.size(), 32u);
    std::memcpy(&f, bytes.data(), sizeof f);
    return f;
}

TEST(ProcessorParameters, TheLastPointOfEachQueueWinsAndUnknownTagsAreIgnored)
{
    ProcessorRig h;
    Block block({}, {}, 0);
    // No buses at all: parameter changes must still be applied when there is no audio to process.
    block.data.numInputs = block.data.numOutputs = 0;
    block.set(kLowId, {0.1, 0.2, 0.3});
    block.set(kMidId, {});
    block.set(kHighId, {1.5});
    block.set(kGainId, {0.75});
    // Tag 101 matches no parameter; it must neither fail the block nor change any field.
    block.set(101, {0.9});
    // Of the two points, the last one (0.0) wins, so on becomes 0.
    block.set(kOnId, {1.0, 0.0});
    EXPECT_EQ(h.run(block), kResultOk);

    const StateFields f = fields(h.state());
    EXPECT_EQ(f.low, 0.3f);
    EXPECT_EQ(f.mid, 0.5f);  // a queue without points keeps the value
    EXPECT_EQ(f.high, 1.0f); // clamped into 0..1
    EXPECT_EQ(f.gain, 0.75f);
    EXPECT_EQ(f.on, 0);
    EXPECT_EQ(f.bypass, 0);
}

TEST(ProcessorParameters, SwitchThresholds)
{
    struct Case
    {
        ParamID tag;
        double value;
        int32 on, bypass;
    };
    // Bypass needs strictly more than 0.5, so 0.5 exactly leaves it off. On needs anything above
    // 0, so 1e-9 turns it on while 0 and -0.5 leave it off.
    const Case cases[] = {{kBypassId, 0.5, 1, 0}, {kBypassId, 0.5000001, 1, 1},
                          {kBypassId, 1.0, 1, 1}, {kOnId, 0.0, 0, 0},
                          {kOnId, 1e-9, 1, 0},    {kOnId, -0.5, 0, 0}};
    for (const Case& c : cases)
    {
        ProcessorRig h;
        Block block({}, {}, 0);
        block.set(c.tag, {c.value});
        h.run(block);
        const StateFields f = fields(h.state());
        EXPECT_EQ(f.on, c.on) << c.tag << " = " << c.value;
        EXPECT_EQ(f.bypass, c.bypass) << c.tag << " = " << c.value;
    }
}

// The list parameter's values select voicings as the controller's list maps them; values
// outside 0..1 select the first or the last. The next block designs with the voicing.
TEST(ProcessorParameters, VoicingValuesSelectAVoicing)
{
    const int32 last = kVoicingCount - 1;
    // Normalized 0 and everything below select voicing 0; 1.0 and everything above select the last
    // voicing. In between, the controller's mapping from voicingToNormalized is followed exactly.
    const std::pair<double, int32> cases[] = {{0.0, 0},
                                              {voicingToNormalized(3), 3},
                                              {voicingToNormalized(last), last},
                                              {1.0, last},
                                              {1.7, last},
                                              {-0.3, 0}};
    for (auto [value, index] : cases)
    {
        ProcessorRig h;
        float sample = 0.0f;
        Block block({&sample, &sample}, {&sample, &sample}, 1);
        // Voicing 9 is sent first and the case's value second, so each case also checks that the
        // last point replaces an earlier one.
        block.set(kVoicingId, {voicingToNormalized(9), value});
        h.run(block);
        // The last point lies past this one-sample block: the next block designs with it.
        std::vector<float> left = noise(256, 30), right = noise(256, 31);
        const std::vector<float> dry = left;
        Block next({left.data(), right.data()}, {left.data(), right.data()}, 256);
        h.run(next);
        EXPECT_EQ(fields(h.state()).voicing, index) << value;
        // The reference is a single-channel Filter run through processAudio at 44100 Hz with the
        // knob values 0.5, 0.5, 0.5 and 0.25 and the expected voicing, starting from its initial
        // state.
        Filter reference;
        reference.states.resize(1);
        std::vector<float> expected = dry;
        float* p[] = {expected.data()};
        processAudio<float>(p, p, reference, 44100, 1, 256, 0.5f, 0.5f, 0.5f, 0.25f,
                            kVoicings[size_t(index)]);
        EXPECT_EQ(left, expected) << value;
    }
}

// Three knobs automated with a point every sample, then a switch: over 1500 points in one
// block, and every queue's last point still reaches the processor.
TEST(ProcessorParameters, EveryQueueKeepsItsLastPointHoweverManyPointsABlockBrings)
{
    ProcessorRig h;
    std::vector<float> left = noise(512, 50), right = left;
    Block block({left.data(), right.data()}, {left.data(), right.data()}, 512);
    // Low, mid and high each get 512 points, one per sample, falling from 0.5 - 0.5/512 at offset
    // 0 to exactly 0 at offset 511 (0.5 - 0.5 * 512 / 512). That is 1536 points before bypass adds
    // a fourth queue.
    for (ParamID tag : {kLowId, kMidId, kHighId})
    {
        int32 index = 0;
        IParamValueQueue* queue = block.changes.addParameterData(tag, index);
        for (int32 offset = 0; offset < 512; ++offset)
            queue->addPoint(offset, 0.5 - 0.5 * (offset + 1) / 512.0, index);
    }
    block.set(kBypassId, {1.0});
    h.run(block);
    const StateFields f = fields(h.state());
    // All three knobs must hold their final 0 and bypass its 1, so no queue's last point was
    // dropped.
    EXPECT_EQ(f.low, 0.0f);
    EXPECT_EQ(f.mid, 0.0f);
    EXPECT_EQ(f.high, 0.0f);
    EXPECT_EQ(f.bypass, 1);
}

// A host's NaN or infinity must not reach the filter, nor flip a switch.
TEST(ProcessorParameters, ValuesThatAreNotFiniteNumbersAreIgnored)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (ParamID tag : {kLowId, kMidId, kHighId, kGainId, kOnId, kBypassId, kVoicingId})
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf})
        {
            ProcessorRig h;
            Block settings({}, {}, 0);
            settings.set(kLowId, {0.3});
            settings.set(kGainId, {0.6});
            h.run(settings);
            const std::vector<uint8_t> before = h.state();

            std::vector<float> buffer = noise(64, 14);
            Block block({buffer.data(), buffer.data()}, {buffer.data(), buffer.data()}, 64);
            // Each tag gets 0.9 followed by a bad last point. Only the last point counts, so
            // ignoring it also skips the 0.9, and the state must equal the one saved before the
            // block.
            block.set(tag, {0.9, bad});
            h.run(block);
            EXPECT_EQ(h.state(), before) << tag << " = " << bad;
            for (float sample : buffer)
                ASSERT_TRUE(std::isfinite(sample)) << tag << " = " << bad;
        }
}

// Values beyond 0..1, or beyond single precision, would take the design outside the passive
// network: Low at -1 is unstable, and 1e39 narrows to infinity and makes every sample NaN.
TEST(ProcessorParameters, KnobValuesAreClampedIntoTheUnitRange)
{
    struct Case
    {
        double sent;
        float held;
    };
    // 1e39 is beyond float's largest value and -1e-50 becomes -0.0 as a float. They must land on 1
    // and on +0, which signbit checks. 1.0000001 must clamp to exactly 1, while 0.3 passes through
    // as its float.
    const Case cases[] = {{1e39, 1.0f},      {-1e300, 0.0f}, {-1.0, 0.0f}, {2.0, 1.0f},
                          {1.0000001, 1.0f}, {-1e-50, 0.0f}, {0.3, 0.3f}};
    // Knob k is the float at offset 4 * k, so the mapping is the identity.
    const size_t fieldOf[] = {0, 1, 2, 3};
    const ParamID tags[] = {kLowId, kMidId, kHighId, kGainId};
    for (size_t k = 0; k < 4; ++k)
        for (const Case& c : cases)
        {
            ProcessorRig h;
            std::vector<float> buffer = noise(4096, 21);
            Block block({buffer.data(), buffer.data()}, {buffer.data(), buffer.data()}, 4096);
            block.set(tags[k], {c.sent});
            h.run(block);
            const std::vector<uint8_t> bytes = h.state();
            float held = -7;
            std::memcpy(&held, bytes.data() + 4 * fieldOf[k], 4);
            EXPECT_EQ(held, c.held) << tags[k] << " = " << c.sent;
            EXPECT_FALSE(std::signbit(held)) << tags[k] << " = " << c.sent;
            // A NaN sample fails this comparison, as does an output that grows past 16.
            for (float sample : buffer)
                ASSERT_LT(std::fabs(sample), 16.0f) << tags[k] << " = " << c.sent;
        }
}

// The processor only translates: blocks with and without changes, in place on one side and not
// on the other, give the engine's output bit for bit (the engine's own tests hold it to the
// block filter and follow the glide's hand-over).
TEST(ProcessorAudio, BlocksGiveTheEnginesOutputBitForBit)
{
    ProcessorRig h;
    std::vector<float> left = noise(2048, 1), right = noise(2048, 2);
    const std::vector<float> dryLeft = left, dryRight = right;
    std::vector<float> outLeft(2048);
    // Left is written to a separate outLeft and right is processed in place, over blocks of 512,
    // 512 and 1024. Changes are sent in the first two blocks only.
    Block first({left.data(), right.data()}, {outLeft.data(), right.data()}, 512);
    first.set(kLowId, {0.8});
    ASSERT_EQ(h.run(first), kResultOk);
    Block second({left.data() + 512, right.data() + 512},
                 {outLeft.data() + 512, right.data() + 512}, 512);
    second.set(kGainId, {1.0});
    second.set(kHighId, {0.1});
    h.run(second);
    Block third({left.data() + 1024, right.data() + 1024},
                {outLeft.data() + 1024, right.data() + 1024}, 1024);
    h.run(third);

    // The engine gets the same changes at offset 0 of the matching blocks and processes copies of
    // the dry signals in place, in the same three lengths.
    Engine engine;
    engine.prepare(44100, 8192, 2);
    std::vector<float> engineLeft = dryLeft, engineRight = dryRight;
    for (auto [start, n] : {std::pair{0, 512}, std::pair{512, 512}, std::pair{1024, 1024}})
    {
        if (start == 0)
            engine.set(Param::Low, 0.8, 0);
        if (start == 512)
        {
            engine.set(Param::Gain, 1.0, 0);
            engine.set(Param::High, 0.1, 0);
        }
        float* io[] = {engineLeft.data() + start, engineRight.data() + start};
        engine.process(AudioBlock<float>{io, 2, io, 2, n, 0});
    }
    // memcmp compares bits, so any difference counts, including a NaN or a signed zero.
    EXPECT_EQ(0, std::memcmp(outLeft.data(), engineLeft.data(), 2048 * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(right.data(), engineRight.data(), 2048 * sizeof(float)));
}

TEST(ProcessorAudio, DoublePrecisionBlocksRunTheDoubleFilter)
{
    ProcessorRig h;
    std::vector<double> in(64), out(64);
    // The double input holds the float noise widened exactly. Each output sample must equal the
    // widened sample of the float reference.
    std::vector<float> asFloat = noise(64, 9);
    for (int i = 0; i < 64; ++i)
        in[i] = asFloat[i];
    Block block({in.data(), in.data()}, {out.data(), out.data()}, 64, kSample64);
    h.run(block);
    const std::vector<float> expected = filteredAlone(asFloat, 44100, 0.5f, 0.5f, 0.5f, 0.25f);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(out[i], double(expected[i])) << i;
}

TEST(ProcessorAudio, SilentInputIsClearedWhereBuffersAreSeparateAndLeavesTheFilterAlone)
{
    ProcessorRig h;
    std::vector<float> left = noise(64, 3), right = noise(64, 4);
    const std::vector<float> leftBefore = left;
    std::vector<float> outRight(64, 7.0f);
    // Both channels are flagged silent. Left is in place and must keep its noise untouched; right
    // has a separate output filled with 7 that must be cleared. Both output flags must be set.
    Block block({left.data(), right.data()}, {left.data(), outRight.data()}, 64);
    block.input.silenceFlags = 0b11;
    EXPECT_EQ(h.run(block), kResultOk);
    EXPECT_EQ(block.output.silenceFlags, 0b11u);
    EXPECT_EQ(left, leftBefore);
    EXPECT_EQ(outRight, std::vector<float>(64, 0.0f));
    // Left alone: the next block sounds as a fresh processor's first.
    std::vector<float> music = noise(64, 5);
    // The reference is a fresh filter's, so the silent block must not have advanced the histories.
    const std::vector<float> expected = filteredAlone(music);
    Block next({music.data(), music.data()}, {music.data(), music.data()}, 64);
    h.run(next);
    EXPECT_EQ(music, expected);
}

// A hard-panned source on a stereo track: the host marks one channel silent while the other
// still sounds, and both are filtered, in place or not.
TEST(ProcessorAudio, ABusWithOnlySomeChannelsSilentIsFilteredAsUsual)
{
    for (uint64 flags : {0b01u, 0b10u})
        for (bool inPlace : {false, true})
        {
            ProcessorRig h;
            std::vector<float> left = noise(64, 3), right = noise(64, 4);
            // The flagged channel is made truly zero, so its expected output is the filter run on
            // zeros, while the other channel keeps its noise.
            if (flags & 0b01)
                left.assign(64, 0.0f);
            if (flags & 0b10)
                right.assign(64, 0.0f);
            const std::vector<float> expectedLeft =
                filteredAlone(left, 44100, 0.5f, 0.5f, 0.5f, 0.25f);
            const std::vector<float> expectedRight =
                filteredAlone(right, 44100, 0.5f, 0.5f, 0.5f, 0.25f);
            std::vector<float> outLeft(64, 7.0f), outRight(64, 7.0f);
            Block block({left.data(), right.data()},
                        inPlace ? std::vector<void*>{left.data(), right.data()}
                                : std::vector<void*>{outLeft.data(), outRight.data()},
                        64);
            block.input.silenceFlags = flags;
            EXPECT_EQ(h.run(block), kResultOk);
            EXPECT_EQ(inPlace ? left : outLeft, expectedLeft) << flags << " " << inPlace;
            EXPECT_EQ(inPlace ? right : outRight, expectedRight) << flags << " " << inPlace;
        }
}

TEST(ProcessorAudio, OffOrBypassedCopiesTheInputBitForBit)
{
    // Off by on = 0 or by bypass = 1. Gain is raised as well, to show it has no effect. The output
    // must be the input, with no silence flag set.
    for (auto [tag, value] : {std::pair{kOnId, 0.0}, std::pair{kBypassId, 1.0}})
    {
        ProcessorRig h;
        std::vector<float> left = noise(100, 5), right = noise(100, 6);
        const std::vector<float> rightBefore = right;
        std::vector<float> outLeft(100);
        Block block({left.data(), right.data()}, {outLeft.data(), right.data()}, 100);
        block.set(tag, {value});
        block.set(kGainId, {1.0});
        h.run(block);
        EXPECT_EQ(outLeft, left);
        EXPECT_EQ(right, rightBefore);
        EXPECT_EQ(block.output.silenceFlags, 0u);
    }
}

TEST(ProcessorAudio, ParameterOnlyBlocksAndEmptyBlocks)
{
    ProcessorRig h;
    // With numOutputs 0 and 512 samples, only the parameter is applied. A block with no channel
    // pointers follows, then a zero-sample block whose one shared sample must stay at 0.5.
    Block noBuses({}, {}, 512);
    noBuses.data.numOutputs = 0;
    noBuses.set(kGainId, {0.6});
    EXPECT_EQ(h.run(noBuses), kResultOk);
    EXPECT_EQ(fields(h.state()).gain, 0.6f);

    Block zeroChannels({}, {}, 512);
    EXPECT_EQ(h.run(zeroChannels), kResultOk);

    float sample = 0.5f;
    Block empty({&sample, &sample}, {&sample, &sample}, 0);
    EXPECT_EQ(h.run(empty), kResultOk);
    EXPECT_EQ(sample, 0.5f);
}

TEST(ProcessorSetup, ANewRateReachesTheNextDesignEvenWhenTheSampleSizeIsRefused)
{
    ProcessorRig h(false);
    EXPECT_EQ(h.setup(96000), kResultOk);
    h.processor->setActive(true);
    std::vector<float> buffer = noise(32, 8);
    Block block({buffer.data(), buffer.data()}, {buffer.data(), buffer.data()}, 32);
    h.run(block);
    EXPECT_EQ(buffer, filteredAlone(noise(32, 8), 96000));

    h.processor->setActive(false);
    // Setup at 48000 with 64-bit samples is refused, yet the next 32-bit block must be designed
    // for 48000.
    EXPECT_EQ(h.setup(48000, kSample64), kResultFalse);
    h.processor->setActive(true);
    const std::vector<float> again = noise(32, 8);
    std::copy(again.begin(), again.end(), buffer.begin());
    h.run(block);
    EXPECT_EQ(buffer, filteredAlone(noise(32, 8), 48000));
    // Only 32-bit samples are accepted.
    EXPECT_EQ(h.processor->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(h.processor->canProcessSampleSize(kSample32), kResultTrue);
}

// A rate that is no number, not positive, or outside the range the filter is checked at is
// refused; a host that processes anyway hears its input unchanged, and no tail.
TEST(ProcessorSetup, RatesOutsideTheCheckedRangeAreRefusedAndPassDry)
{
    // -48000, 0, NaN and infinity are not positive finite rates; 7999 and 3072000 lie outside the
    // checked range. Each rate must give a zero tail and an output equal to the input, even with
    // low sent at 1.0.
    for (double rate : {-48000.0, 0.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(), 7999.0, 3072000.0})
    {
        SCOPED_TRACE(rate);
        ProcessorRig h(false);
        EXPECT_EQ(h.setup(rate), kResultFalse);
        h.processor->setActive(true);
        EXPECT_EQ(h.processor->getTailSamples(), 0u);
        std::vector<float> left = noise(256, 51), right = left, out(256), outRight(256);
        Block block({left.data(), right.data()}, {out.data(), outRight.data()}, 256);
        block.set(kLowId, {1.0});
        h.run(block);
        EXPECT_EQ(out, left);
    }
}

TEST(ProcessorSetup, BaseAnswers)
{
    ProcessorRig h(false);
    // The answers the processor gives without any setup: setProcessing is not implemented, latency
    // and context requirements are 0, the controller class is MyControllerUID, and there is one
    // stereo main output bus that is active by default.
    EXPECT_EQ(h.processor->setProcessing(true), kNotImplemented);
    EXPECT_EQ(h.processor->getLatencySamples(), 0u);
    EXPECT_EQ(h.processor->getProcessContextRequirements(), 0u);
    TUID cid;
    EXPECT_EQ(h.processor->getControllerClassId(cid), kResultOk);
    EXPECT_TRUE(FUID::fromTUID(cid) == MyControllerUID);
    EXPECT_EQ(h.processor->getBusCount(kAudio, kInput), 1);
    BusInfo info{};
    h.processor->getBusInfo(kAudio, kOutput, 0, info);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(info.flags, uint32(BusInfo::kDefaultActive));
    EXPECT_EQ(h.processor->initialize(h.host.get()), kResultFalse); // already initialized
    // The refused second initialize leaves the buses as they were.
    EXPECT_EQ(h.processor->getBusCount(kAudio, kInput), 1);
}

TEST(ProcessorActivation, DeactivatingTwiceIsHarmlessAndReactivationStartsFromSilence)
{
    ProcessorRig h;
    std::vector<float> buffer = noise(64, 10);
    Block block({buffer.data(), buffer.data()}, {buffer.data(), buffer.data()}, 64);
    h.run(block);
    // Deactivating twice returns ok both times. After reactivation, the same noise must sound like
    // a fresh filter, so activation starts the histories from silence.
    EXPECT_EQ(h.processor->setActive(false), kResultOk);
    EXPECT_EQ(h.processor->setActive(false), kResultOk);
    EXPECT_EQ(h.processor->setActive(true), kResultOk);
    const std::vector<float> again = noise(64, 10);
    std::copy(again.begin(), again.end(), buffer.begin());
    h.run(block);
    EXPECT_EQ(buffer, filteredAlone(noise(64, 10)));
}

TEST(ProcessorActivation, BlocksWhileInactivePassThrough)
{
    // The rig is not activated here, and the block must copy its input to its output.
    ProcessorRig h(false);
    std::vector<float> in = noise(16, 11), out(16);
    Block block({in.data(), in.data()}, {out.data(), out.data()}, 16);
    EXPECT_EQ(h.run(block), kResultOk);
    EXPECT_EQ(out, in);
}

TEST(ProcessorLayouts, OnlyOneEqualArrangementPerSideIsAccepted)
{
    ProcessorRig h(false);
    SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
    SpeakerArrangement twoStereo[] = {stereo, stereo};
    // Mono in with stereo out is refused, as are two input buses; after both refusals the input is
    // still stereo.
    EXPECT_EQ(h.processor->setBusArrangements(&stereo, 1, &mono, 1), kResultFalse);
    EXPECT_EQ(h.processor->setBusArrangements(twoStereo, 2, &stereo, 1), kResultFalse);
    SpeakerArrangement arr = 0;
    h.processor->getBusArrangement(kInput, 0, arr);
    EXPECT_EQ(arr, stereo);
    // A matching mono pair is accepted, and it becomes the output arrangement.
    EXPECT_EQ(h.processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
    h.processor->getBusArrangement(kOutput, 0, arr);
    EXPECT_EQ(arr, mono);
}

TEST(ProcessorLayouts, EveryChannelOfAnEqualLayoutIsFiltered)
{
    // Mono and 5.1 each on one bus, giving 1 and 6 channels. Each channel gets its own noise seed,
    // 20 + ch, and must match the reference on its own.
    for (SpeakerArrangement layout : {SpeakerArr::kMono, SpeakerArr::k51})
    {
        ProcessorRig h(false);
        h.processor->setBusArrangements(&layout, 1, &layout, 1);
        h.processor->setActive(true);
        const int channels = SpeakerArr::getChannelCount(layout);
        std::vector<std::vector<float>> buffers;
        for (int ch = 0; ch < channels; ++ch)
            buffers.push_back(noise(48, 20 + ch));
        std::vector<void*> pointers;
        for (auto& b : buffers)
            pointers.push_back(b.data());
        Block block(pointers, pointers, 48);
        h.run(block);
        for (int ch = 0; ch < channels; ++ch)
            EXPECT_EQ(buffers[ch],
                      filteredAlone(noise(48, 20 + ch), 44100, 0.5f, 0.5f, 0.5f, 0.25f))
                << "channel " << ch << " of " << channels;
    }
}

// A host may ignore a refused layout and hand over fewer outputs than inputs.
TEST(ProcessorLayouts, AnOutputBusWithFewerChannelsIsNeverOverrun)
{
    ProcessorRig h;
    std::vector<float> left = noise(32, 12), right = noise(32, 13), out(32);
    // Two inputs and only one output channel: left is filtered into out, and nothing is written
    // past it.
    Block block({left.data(), right.data()}, {out.data()}, 32);
    EXPECT_EQ(h.run(block), kResultOk);
    EXPECT_EQ(out, filteredAlone(left, 44100, 0.5f, 0.5f, 0.5f, 0.25f));
}

} // namespace
