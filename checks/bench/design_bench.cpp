/*
 * Benchmarks the tone stack's coefficient design and the block processor under knob automation.
 * fullDesign alternates the low knob so every call sees changed inputs, while skippedDesign
 * repeats the kept inputs. automatedStream feeds 128 consecutive 32-frame blocks through one
 * Filter whose state carries across blocks, with its knobs fixed or ramped.
 */
#include "audioprocess.h"
#include "bench_support.h"

#include <array>

using namespace RumbletBench;
using Veldrane::Kelmora::Filter;

namespace
{

// Alternates between two knob settings so that every call designs, in either response.
template <Veldrane::Kelmora::Response response> void fullDesign(benchmark::State& state)
{
    Filter::FilterCoefficients c;
    const BlockArguments a;
    const float lows[2] = {opaque(0.25f), opaque(0.75f)};
    unsigned i = 0;
    for (auto _ : state)
    {
        // i++ & 1u picks 0.25, 0.75, 0.25 and so on, so two consecutive calls never share a low
        // knob.
        designToneStack(c, a.rate, lows[i++ & 1u], a.knob, a.knob,
                        Veldrane::Kelmora::ToneStack::kOriginal, response);
        benchmark::DoNotOptimize(c);
    }
}

// The inputs equal the kept ones: only the comparison runs.
void skippedDesign(benchmark::State& state)
{
    Filter::FilterCoefficients c;
    const BlockArguments a;
    // This untimed first design stores the inputs, so every timed call finds them unchanged.
    designToneStack(c, a.rate, a.knob, a.knob, a.knob);
    for (auto _ : state)
    {
        designToneStack(c, a.rate, a.knob, a.knob, a.knob);
        benchmark::DoNotOptimize(c);
    }
}

constexpr int kStreamBlock = 32;
constexpr int kStreamBlocks = 128;

// A stream of 32-frame stereo blocks, the knobs either fixed or moved at every block, as
// host automation does.
template <bool moving> void automatedStream(benchmark::State& state)
{
    StereoBlock<float> stream(kStreamBlock * kStreamBlocks);
    std::array<float, kStreamBlocks> knobs;
    for (int b = 0; b < kStreamBlocks; ++b)
        knobs[size_t(b)] = moving ? 0.2f + 0.6f * float(b) / kStreamBlocks : kKnob;
    Filter filter;
    // One state per channel of the stereo stream.
    filter.states.resize(2);
    const BlockArguments a;
    const int frames = opaque(kStreamBlock);
    for (auto _ : state)
    {
        for (int b = 0; b < kStreamBlocks; ++b)
        {
            // Block b covers frames b × 32 through b × 32 + 31 of the long stream buffers.
            const int offset = b * frames;
            float* in[2] = {stream.in[0] + offset, stream.in[1] + offset};
            float* out[2] = {stream.out[0] + offset, stream.out[1] + offset};
            const float knob = knobs[size_t(b)];
            Veldrane::Kelmora::processAudio<float>(in, out, filter, a.rate, a.channels, frames,
                                                   knob, 1.0f - knob, knob, a.gain);
        }
        benchmark::DoNotOptimize(stream.out[0]);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, kStreamBlock * kStreamBlocks);
}

} // namespace

BENCHMARK(fullDesign<Veldrane::Kelmora::Response::Classic>)->Name("design/full");
BENCHMARK(fullDesign<Veldrane::Kelmora::Response::Circuit>)->Name("design/full_circuit");
BENCHMARK(skippedDesign)->Name("design/skipped");
BENCHMARK(automatedStream<false>)->Name("stream32/knobs_fixed");
BENCHMARK(automatedStream<true>)->Name("stream32/knobs_moving");
