#include "bench_support.h"
#include "filter.h"

using namespace RumbletBench;

namespace
{

// The recursion's dependent chain alone, one channel: per sample one multiply and three
// dependent subtractions, in the fixed order. The feed-forward sum is taken as given (the
// noise), so what is left is the latency no exact implementation can avoid per channel.
void dependentChain(benchmark::State& state)
{
    const int frames = int(state.range(0));
    const std::vector<float> feedForward = noise<float>(frames, 1);
    Veldrane::Kelmora::Filter::FilterCoefficients c;
    designToneStack(c, kSampleRate, kKnob, kKnob, kKnob);
    const float a1 = c.a1, a2 = c.a2, a3 = c.a3;
    float y1 = 0, y2 = 0, y3 = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < frames; ++i)
        {
            float y = feedForward[size_t(i)] - a1 * y1;
            y = y - a2 * y2;
            y = y - a3 * y3;
            y3 = y2;
            y2 = y1;
            y1 = y;
        }
        benchmark::DoNotOptimize(y1);
    }
    reportPer(state, "per_sample", frames);
}

} // namespace

BENCHMARK(dependentChain)->Name("floor/dependent_chain")->Apply(blockSizes);
