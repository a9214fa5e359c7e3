#include "audioprocess.h"
#include "bench_support.h"
#include "tail.h"

#include <pmmintrin.h>
#include <xmmintrin.h>

#include <cfloat>
#include <cmath>

using namespace RumbletBench;
using Veldrane::Kelmora::Filter;

namespace
{

constexpr int kTailFrames = 512;

bool subnormal(float v)
{
    return std::fpclassify(v) == FP_SUBNORMAL;
}

// The histories of a decaying tail at the moment its outputs have all dropped below the
// normal range: an impulse, then silence, one frame at a time.
Filter tailFilter()
{
    Filter filter;
    filter.states.resize(2);
    std::vector<float> left(kTailFrames), right(kTailFrames);
    left[0] = right[0] = 1.0f;
    const auto below = [](const Filter::FilterState& s)
    { return std::fabs(s.y1) < FLT_MIN && std::fabs(s.y2) < FLT_MIN && std::fabs(s.y3) < FLT_MIN; };
    for (int i = 0; i < 1 << 20; ++i)
    {
        float* buffers[2] = {left.data(), right.data()};
        Veldrane::Kelmora::processAudio<float>(buffers, buffers, filter, kSampleRate, 2, 1, kKnob,
                                               kKnob, kKnob, kGain);
        left[0] = right[0] = 0.0f;
        if (below(filter.states[0]) && below(filter.states[1]))
            break;
    }
    return filter;
}

// Runs 512-frame blocks from the histories `start`, on silence or on noise; `csr` is the
// floating-point control state the caller leaves the filter with.
void tailBlocks(benchmark::State& state, const Filter& start, bool silent, unsigned csr)
{
    StereoBlock<float> work(kTailFrames);
    if (silent)
    {
        std::fill(work.left.begin(), work.left.end(), 0.0f);
        std::fill(work.right.begin(), work.right.end(), 0.0f);
    }
    Filter filter = start;
    const BlockArguments a;
    const int frames = opaque(kTailFrames);
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(csr);
    for (auto _ : state)
    {
        std::copy(start.states.begin(), start.states.end(), filter.states.begin());
        Veldrane::Kelmora::processAudio<float>(work.in, work.out, filter, a.rate, a.channels,
                                               frames, a.knob, a.knob, a.knob, a.gain);
        benchmark::DoNotOptimize(work.out[0]);
        benchmark::ClobberMemory();
    }
    int subnormals = 0;
    for (float v : work.outLeft)
        subnormals += subnormal(v);
    _mm_setcsr(saved);
    state.counters["subnormal_out"] = double(subnormals) / kTailFrames;
    reportPerFrame(state, kTailFrames);
}

void normalSignal(benchmark::State& state)
{
    Filter filter;
    filter.states.resize(2);
    tailBlocks(state, filter, false, _mm_getcsr());
}

void subnormalTail(benchmark::State& state)
{
    tailBlocks(state, tailFilter(), true, _mm_getcsr());
}

// Flush-to-zero and denormals-are-zero, as hosts set them on their audio threads.
void subnormalTailFlushed(benchmark::State& state)
{
    tailBlocks(state, tailFilter(), true, _mm_getcsr() | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
}

// What the processor asks for when a host sets it up: the longest ring-out of any voicing, at
// the rate given.
void longestTail(benchmark::State& state)
{
    const double rate = double(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Veldrane::Kelmora::longestToneStackTailSamples(opaque(rate)));
}

} // namespace

BENCHMARK(longestTail)->Name("longestTail")->Arg(48000)->Arg(768000);
BENCHMARK(normalSignal)->Name("tail/normal");
BENCHMARK(subnormalTail)->Name("tail/subnormal");
BENCHMARK(subnormalTailFlushed)->Name("tail/subnormal_ftz");
