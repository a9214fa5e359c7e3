#include "bench_support.h"
#include "plugids.h"
#include "processorrig.h"

using namespace RumbletBench;
using Veldrane::Kelmora::Harness::Block;
using Veldrane::Kelmora::Harness::ProcessorRig;

namespace
{

enum class Path
{
    Filtered,
    Dry,
    Silent
};

// The processor's three paths on the same stereo noise block, driven as a host does: every
// block brings its (here empty) list of parameter changes.
template <Path path> void processBlock(benchmark::State& state)
{
    const int frames = int(state.range(0));
    ProcessorRig rig(true, kSampleRate);
    StereoBlock<float> buffers(frames);
    Block block({buffers.in[0], buffers.in[1]}, {buffers.out[0], buffers.out[1]}, frames);
    if (path == Path::Dry)
    {
        // The change comes with one block only.
        block.set(Veldrane::Kelmora::kBypassId, {1.0});
        rig.run(block);
        block.changes.clearQueue();
    }
    if (path == Path::Silent)
        block.input.silenceFlags = 3;
    for (auto _ : state)
    {
        rig.run(block);
        benchmark::DoNotOptimize(buffers.out[0]);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

// A knob point in every block, alternating between two settings, so that every block moves:
// a glide from its start, or with the Low 0, Mid 1 corner, a fresh filter fading in.
template <bool corner> void movingBlock(benchmark::State& state)
{
    const int frames = int(state.range(0));
    ProcessorRig rig(true, kSampleRate);
    StereoBlock<float> buffers(frames);
    Block block({buffers.in[0], buffers.in[1]}, {buffers.out[0], buffers.out[1]}, frames);
    const Steinberg::Vst::ParamID tag =
        corner ? Veldrane::Kelmora::kLowId : Veldrane::Kelmora::kHighId;
    if (corner)
    {
        block.set(Veldrane::Kelmora::kMidId, {1.0});
        rig.run(block);
    }
    const double values[2] = {corner ? 0.0 : 0.3, corner ? 0.02 : 0.7};
    unsigned count = 0;
    for (auto _ : state)
    {
        block.changes.clearQueue();
        block.set(tag, {values[count++ & 1u]});
        rig.run(block);
        benchmark::DoNotOptimize(buffers.out[0]);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

} // namespace

BENCHMARK(movingBlock<false>)->Name("process/moving<float>")->Apply(blockSizes);
BENCHMARK(movingBlock<true>)->Name("process/fading<float>")->Apply(blockSizes);
BENCHMARK(processBlock<Path::Filtered>)->Name("process/filtered<float>")->Apply(blockSizes);
BENCHMARK(processBlock<Path::Dry>)->Name("process/dry<float>")->Apply(blockSizes);
BENCHMARK(processBlock<Path::Silent>)->Name("process/silent<float>")->Apply(blockSizes);
