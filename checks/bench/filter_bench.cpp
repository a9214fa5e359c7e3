/*
 * Times the processor's block path, processAudio, against plainFilter on stereo noise at 64, 512
 * and 4096 frames. It runs in float and double, and for float also at 192 kHz. Each benchmark
 * keeps one Filter with two channel states across iterations and reports time per frame.
 */
#include "audioprocess.h"
#include "bench_support.h"
#include "plain_filter.h"

using namespace RumbletBench;
using Veldrane::Kelmora::Filter;

namespace
{

// The filter path as the processor runs it: stereo, separate buffers, knobs unchanged. At
// 192 kHz the precise design runs, in double precision.
template <typename T, int rate = int(kSampleRate)> void processAudioBlock(benchmark::State& state)
{
    const int frames = opaque(int(state.range(0)));
    BlockArguments a;
    // The rate template argument replaces the default 48 kHz among the otherwise opaque arguments.
    a.rate = opaque(double(rate));
    StereoBlock<T> block(frames);
    Filter filter;
    // The states persist across iterations, so each block continues the previous one's filter
    // history.
    filter.states.resize(2);
    for (auto _ : state)
    {
        Veldrane::Kelmora::processAudio<T>(block.in, block.out, filter, a.rate, a.channels, frames,
                                           a.knob, a.knob, a.knob, a.gain);
        benchmark::DoNotOptimize(block.out[0]);
        // ClobberMemory keeps the writes to the output buffers from being dropped as unused.
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

template <typename T> void plainBlock(benchmark::State& state)
{
    const int frames = opaque(int(state.range(0)));
    const BlockArguments a;
    StereoBlock<T> block(frames);
    Filter filter;
    filter.states.resize(2);
    for (auto _ : state)
    {
        plainFilter<T>(block.in, block.out, filter, a.rate, a.channels, frames, a.knob, a.knob,
                       a.knob, a.gain);
        benchmark::DoNotOptimize(block.out[0]);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

} // namespace

BENCHMARK(processAudioBlock<float>)->Name("filter/processAudio<float>")->Apply(blockSizes);
BENCHMARK(processAudioBlock<double>)->Name("filter/processAudio<double>")->Apply(blockSizes);
BENCHMARK(processAudioBlock<float, 192000>)
    ->Name("filter/processAudio<float>@192kHz")
    ->Apply(blockSizes);
BENCHMARK(plainBlock<float>)->Name("filter/baseline<float>")->Apply(blockSizes);
BENCHMARK(plainBlock<double>)->Name("filter/baseline<double>")->Apply(blockSizes);
