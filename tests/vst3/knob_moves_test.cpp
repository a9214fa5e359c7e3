#include "knobmoves.h"

#include "plugids.h"
#include "voicings.h"

#include <gtest/gtest.h>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// Steps, ramps of one point a block and of several points within a block, at rates from 8 to
// 768 kHz and blocks from 1 to 4096 samples. The plain form of the filter, which applies new
// coefficients to a history the old ones made, peaks at up to 400 times the steady output on
// the first two moves.
const KnobMove kMoves[] = {
    {kHighId, 1.0, 0.0, 0.0, 256, 48000},      {kHighId, 0.5, 0.4, 0.0, 256, 192000},
    {kMidId, 1.0, 0.0, 0.0, 64, 768000},       {kMidId, 0.0, 1.0, 0.0, 4096, 8000},
    {kLowId, 0.0, 1.0, 0.0, 1, 44100},         {kLowId, 1.0, 0.0, 0.0, 37, 96000},
    {kLowId, 1.0, 0.0, 0.0, 256, 192000},      {kHighId, 1.0, 0.0, 1.0, 512, 192000},
    {kHighId, 0.0, 1.0, 0.1, 512, 192000},     {kLowId, 0.0, 1.0, 0.05, 32, 48000, 4},
    {kMidId, 0.2, 0.9, 0.02, 1024, 384000, 8}, {kHighId, 1.0, 0.0, 0.3, 4096, 22050, 16},
    {kMidId, 1.0, 0.0, 0.0, 3, 11025},         {kGainId, 0.25, 1.0, 0.0, 128, 48000},
};

// The corner where the network loses an order (Low 0 with Mid 1), into it and out of it.
struct CornerMove
{
    KnobMove move;
    Steinberg::Vst::ParamID heldTag;
    double held;
};
const CornerMove kCornerMoves[] = {
    {{kLowId, 1.0, 0.0, 0.0, 256, 192000}, kMidId, 1.0},
    {{kLowId, 0.3, 0.0, 0.0, 100, 48000}, kMidId, 1.0},
    {{kLowId, 0.0, 0.3, 0.0, 256, 768000}, kMidId, 1.0},
    {{kMidId, 1.0, 0.5, 0.0, 64, 192000}, kLowId, 0.0},
    {{kMidId, 0.5, 1.0, 0.05, 32, 44100, 3}, kLowId, 0.0},
    {{kMidId, 0.9, 0.99, 0.0, 512, 8000}, kLowId, 0.0},
};

std::string describe(const KnobMove& m)
{
    return testing::PrintToString(m.tag) + " " + testing::PrintToString(m.from) + " -> " +
           testing::PrintToString(m.to) + " over " + testing::PrintToString(m.rampSeconds) +
           " s, blocks of " + testing::PrintToString(m.blockSize) + " at " +
           testing::PrintToString(m.rate) + " Hz, " + testing::PrintToString(m.pointsPerBlock) +
           " points a block";
}

TEST(KnobMoves, NoiseStaysWithinOneDecibelOfTheSteadyPeaks)
{
    for (const KnobMove& move : kMoves)
    {
        const Signal signal = move.rampSeconds >= 1.0 ? Signal::LowPassedNoise : Signal::Noise;
        const MoveFigures f = measureMove(move, signal, processorRunner());
        EXPECT_LE(f.decibels(), 1.0) << describe(move);
    }
}

TEST(KnobMoves, ASineMovesWithoutAClick)
{
    for (const KnobMove& move : kMoves)
    {
        const MoveFigures f = measureMove(move, Signal::Sine, processorRunner());
        EXPECT_LE(f.ratio(), 1.1) << describe(move);
    }
}

TEST(KnobMoves, TheCornerWhereTheNetworkLosesAnOrderMovesCleanly)
{
    for (const CornerMove& c : kCornerMoves)
    {
        const Runner run = [&c](const Stereo& input, double rate, int32_t blockSize,
                                Steinberg::Vst::ParamID tag, double before,
                                const Automation& automate)
        {
            return runThroughProcessor(input, rate, blockSize, {{c.heldTag, c.held}, {tag, before}},
                                       automate);
        };
        EXPECT_LE(measureMove(c.move, Signal::Noise, run).decibels(), 1.0) << describe(c.move);
        EXPECT_LE(measureMove(c.move, Signal::Sine, run).ratio(), 1.1) << describe(c.move);
    }
}



// A change of voicing is a change of the network's parts, and glides as a knob does: from the
// original network to every other voicing and back at 48 kHz; a click test and a high rate for
// the voicings furthest from the original.
TEST(KnobMoves, AVoicingChangeGlidesAsAKnobDoes)
{
    const auto step = [](int32_t from, int32_t to, double rate, int32_t blockSize)
    {
        return KnobMove{kVoicingId, voicingToNormalized(from), voicingToNormalized(to), 0.0,
                        blockSize, rate};
    };
    for (int32_t index = 1; index < kVoicingCount; ++index)
        for (const KnobMove& move : {step(0, index, 48000, 256), step(index, 0, 48000, 256)})
            EXPECT_LE(measureMove(move, Signal::Noise, processorRunner()).decibels(), 1.0)
                << kVoicings[size_t(index)].name << ", " << describe(move);
    const int32_t smallChime = 11, vintageBright = 25;
    for (const KnobMove& move :
         {step(0, smallChime, 192000, 97), step(vintageBright, 0, 192000, 97),
          step(0, vintageBright, 44100, 1)})
    {
        EXPECT_LE(measureMove(move, Signal::Noise, processorRunner()).decibels(), 1.0)
            << describe(move);
        EXPECT_LE(measureMove(move, Signal::Sine, processorRunner()).ratio(), 1.1)
            << describe(move);
    }
}

} // namespace

namespace
{

Runner holding(const Settings& held)
{
    return processorRunnerHolding(held);
}

// The matched design glides as the bilinear one does: every knob move and every corner move
// again with Circuit held.
TEST(KnobMoves, CircuitMovesAsClassicDoes)
{
    const Settings circuit{{kResponseId, 1.0}};
    for (const KnobMove& move : kMoves)
    {
        const Signal signal = move.rampSeconds >= 1.0 ? Signal::LowPassedNoise : Signal::Noise;
        EXPECT_LE(measureMove(move, signal, holding(circuit)).decibels(), 1.0) << describe(move);
        EXPECT_LE(measureMove(move, Signal::Sine, holding(circuit)).ratio(), 1.1) << describe(move);
    }
    for (const CornerMove& c : kCornerMoves)
    {
        const Runner run = holding({{kResponseId, 1.0}, {c.heldTag, c.held}});
        EXPECT_LE(measureMove(c.move, Signal::Noise, run).decibels(), 1.0) << describe(c.move);
        EXPECT_LE(measureMove(c.move, Signal::Sine, run).ratio(), 1.1) << describe(c.move);
    }
}

// Switching the response while audio plays is a change of design like any other: both ways,
// at settings where the two designs differ most (High at the top), at the corner where the
// bilinear design has its pole near z = -1 and the matched one none, and on the furthest
// voicings; blocks of one sample to 256, 8 to 768 kHz.
TEST(KnobMoves, AResponseChangeGlidesAsAKnobDoes)
{
    struct ResponseSwitch
    {
        Settings held;
        int32_t blockSize;
        double rate;
    };
    const ResponseSwitch cases[] = {
        {{{kHighId, 1.0}, {kLowId, 1.0}, {kMidId, 0.0}}, 256, 44100},
        {{{kHighId, 1.0}, {kLowId, 0.0}, {kMidId, 0.0}}, 1, 48000},
        {{{kLowId, 0.0}, {kMidId, 1.0}}, 64, 48000},
        {{{kLowId, 0.0}, {kMidId, 1.0}, {kHighId, 1.0}}, 256, 8000},
        {{{kVoicingId, voicingToNormalized(11)}}, 97, 192000},
        {{{kVoicingId, voicingToNormalized(25)}, {kHighId, 1.0}}, 256, 44100},
        {{{kHighId, 0.8}}, 512, 768000},
    };
    for (const ResponseSwitch& c : cases)
        for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}})
        {
            const KnobMove move{kResponseId, from, to, 0.0, c.blockSize, c.rate};
            EXPECT_LE(measureMove(move, Signal::Noise, holding(c.held)).decibels(), 1.0)
                << describe(move);
            EXPECT_LE(measureMove(move, Signal::Sine, holding(c.held)).ratio(), 1.1)
                << describe(move);
        }
}

} // namespace
