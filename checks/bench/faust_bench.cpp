#include "bench_support.h"

#include <faust/gui/MapUI.h>

#include <faust_tonestack.h>

using namespace RumbletBench;

namespace
{

// The peer: Faust's tone stack (the Tweed Bass '59 set), generated in single precision, both
// channels in one loop, its knobs where ours are.
void faustBlock(benchmark::State& state)
{
    const int frames = int(state.range(0));
    StereoBlock<float> block(frames);
    FaustToneStack peer;
    peer.init(int(kSampleRate));
    MapUI knobs;
    peer.buildUserInterface(&knobs);
    for (const char* knob : {"treble", "middle", "bass"})
        knobs.setParamValue(knob, kKnob);
    for (auto _ : state)
    {
        peer.compute(frames, block.in, block.out);
        benchmark::DoNotOptimize(block.out[0]);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

} // namespace

BENCHMARK(faustBlock)->Name("filter/faust<float>")->Apply(blockSizes);
