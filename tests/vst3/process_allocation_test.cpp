/*
 * Runs one processor rig through nine prepared blocks, three times each, and expects the
 * process-wide allocation counter to be unchanged afterwards. The blocks cover the same kinds of
 * path as the system-call test: parameter changes, silence on one or both channels, bypass,
 * in-place buffers, double samples, more outputs than inputs, and empty blocks. Every buffer and
 * parameter queue is built before the first count is read, so only the work done inside the
 * process calls is measured.
 */
#include "allocationcount.h"
#include "processorrig.h"

#include "plugids.h"

#include <gtest/gtest.h>

using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

TEST(ProcessAllocation, NoPathOfProcessAllocates)
{
    ProcessorRig h;
    std::vector<float> left(4096, 0.25f), right(4096, -0.25f), outLeft(4096), outRight(4096);
    std::vector<double> wideIn(4096, 0.5), wideOut(4096);

    // Queues are prepared up front, as a host does; only the process calls are measured.
    Block filtered({left.data(), right.data()}, {outLeft.data(), outRight.data()}, 4096);
    filtered.set(kLowId, {0.1, 0.9});
    filtered.set(kMidId, {0.3});
    filtered.set(kHighId, {0.7});
    filtered.set(kGainId, {0.5});
    Block silent({left.data(), right.data()}, {outLeft.data(), right.data()}, 4096);
    // Bits 0 and 1 are set, so both input channels are marked silent.
    silent.input.silenceFlags = 3;
    Block bypassed({left.data(), right.data()}, {outLeft.data(), outRight.data()}, 4096);
    bypassed.set(kBypassId, {1.0});
    // Input and output are the same buffers, and 333 samples is an odd, partial block length.
    Block engaged({left.data(), right.data()}, {left.data(), right.data()}, 333);
    engaged.set(kBypassId, {0.0});
    engaged.set(kOnId, {1.0});
    Block wide({wideIn.data(), wideIn.data()}, {wideOut.data(), wideOut.data()}, 4096, kSample64);
    Block partlySilent({left.data(), right.data()}, {outLeft.data(), outRight.data()}, 4096);
    partlySilent.input.silenceFlags = 1;
    // One input channel feeds two output channels.
    Block narrow({left.data()}, {outLeft.data(), outRight.data()}, 4096);
    Block flush({}, {}, 0);
    // A zero-sample block with no buffers that still claims two channels and carries a parameter
    // change.
    flush.input.numChannels = flush.output.numChannels = 2;
    flush.set(kLowId, {0.4});
    Block parametersOnly({}, {}, 0);
    // No input bus at all; only a gain change arrives.
    parametersOnly.data.numInputs = 0;
    parametersOnly.set(kGainId, {0.3});

    // Read only after all setup, so allocations made while building the blocks are not counted.
    const long before = allocationCount();
    for (int round = 0; round < 3; ++round)
        for (Block* b : {&filtered, &silent, &partlySilent, &bypassed, &engaged, &narrow, &wide,
                         &flush, &parametersOnly})
            h.run(*b);
    EXPECT_EQ(allocationCount() - before, 0);
}
