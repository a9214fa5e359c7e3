#include "plugids.h"
#include "processor_rig.h"

using namespace RumbletBench;

namespace
{

enum class Path
{
    Filtered,
    Dry,
    Silent
};

// The processor's three paths on the same stereo noise block.
template <Path path> void processBlock(benchmark::State& state)
{
    const int frames = int(state.range(0));
    ProcessorRig rig(frames);
    if (path == Path::Dry)
        rig.setOnce(Veldrane::Kelmora::kBypassId, 1.0);
    if (path == Path::Silent)
        rig.input.silenceFlags = 3;
    for (auto _ : state)
    {
        rig.processor->process(rig.data);
        benchmark::DoNotOptimize(rig.block.out[0]);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

} // namespace

BENCHMARK(processBlock<Path::Filtered>)->Name("process/filtered<float>")->Apply(blockSizes);
BENCHMARK(processBlock<Path::Dry>)->Name("process/dry<float>")->Apply(blockSizes);
BENCHMARK(processBlock<Path::Silent>)->Name("process/silent<float>")->Apply(blockSizes);
