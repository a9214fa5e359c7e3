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

// Response Circuit for the benchmarks that name it; the same block then runs on.
void chooseCircuit(ProcessorRig& rig, Block& block)
{
    block.set(Veldrane::Kelmora::kResponseId, {1.0});
    rig.run(block);
    block.changes.clearQueue();
}

// The processor's three paths on the same stereo noise block, driven as a host does: every
// block brings its (here empty) list of parameter changes.
template <Path path, bool circuit = false> void processBlock(benchmark::State& state)
{
    const int frames = int(state.range(0));
    ProcessorRig rig(true, kSampleRate);
    StereoBlock<float> buffers(frames);
    Block block({buffers.in[0], buffers.in[1]}, {buffers.out[0], buffers.out[1]}, frames);
    if (circuit)
        chooseCircuit(rig, block);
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
template <bool corner, bool circuit = false> void movingBlock(benchmark::State& state)
{
    const int frames = int(state.range(0));
    ProcessorRig rig(true, kSampleRate);
    StereoBlock<float> buffers(frames);
    Block block({buffers.in[0], buffers.in[1]}, {buffers.out[0], buffers.out[1]}, frames);
    if (circuit)
        chooseCircuit(rig, block);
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

// Three knobs automated at once, a point every `spacing` samples on each, as a host sends a
// drawn curve: every block brings 3 x frames / spacing points, a ramp across the block (the
// same block again and again: a sawtooth).
void automatedBlock(benchmark::State& state)
{
    const int frames = int(state.range(0));
    const int spacing = int(state.range(1));
    ProcessorRig rig(true, kSampleRate);
    StereoBlock<float> buffers(frames);
    Block block({buffers.in[0], buffers.in[1]}, {buffers.out[0], buffers.out[1]}, frames);
    for (Steinberg::Vst::ParamID tag :
         {Veldrane::Kelmora::kLowId, Veldrane::Kelmora::kMidId, Veldrane::Kelmora::kHighId})
    {
        Steinberg::int32 index = 0;
        auto* queue = block.changes.addParameterData(tag, index);
        for (int offset = 0; offset < frames; offset += spacing)
            queue->addPoint(offset, 0.3 + 0.4 * double(offset) / frames, index);
    }
    for (auto _ : state)
    {
        rig.run(block);
        benchmark::DoNotOptimize(buffers.out[0]);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

// What a host waits for per instance when a project opens: set-up at a rate, then activation.
void setUpAndActivate(benchmark::State& state)
{
    const double rate = double(state.range(0));
    ProcessorRig rig(false, kSampleRate);
    for (auto _ : state)
    {
        rig.setup(rate);
        rig.processor->setActive(true);
        rig.processor->setActive(false);
    }
}

} // namespace

BENCHMARK(automatedBlock)
    ->Name("process/automated<float>")
    ->ArgNames({"frames", "every"})
    ->Args({512, 8})
    ->Args({512, 1});
BENCHMARK(setUpAndActivate)
    ->Name("process/setup")
    ->ArgNames({"rate"})
    ->Arg(48000)
    ->Arg(768000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(movingBlock<false>)->Name("process/moving<float>")->Apply(blockSizes);
BENCHMARK(movingBlock<true>)->Name("process/fading<float>")->Apply(blockSizes);
BENCHMARK(processBlock<Path::Filtered>)->Name("process/filtered<float>")->Apply(blockSizes);
BENCHMARK(processBlock<Path::Filtered, true>)
    ->Name("process/filtered_circuit<float>")
    ->Apply(blockSizes);
BENCHMARK(movingBlock<false, true>)->Name("process/moving_circuit<float>")->Apply(blockSizes);
BENCHMARK(processBlock<Path::Dry>)->Name("process/dry<float>")->Apply(blockSizes);
BENCHMARK(processBlock<Path::Silent>)->Name("process/silent<float>")->Apply(blockSizes);
