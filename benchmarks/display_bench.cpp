/*
 * Times the magnitude of the designed tone stack, with every knob at mid travel, at each of the
 * 201 display frequencies, and reports the time per call.
 */
#include "bench_support.h"
#include "filter.h"

#include <array>
#include <cmath>

using namespace RumbletBench;

namespace
{

// The response view's 201 frequencies, 12 Hz to 24576 Hz on a logarithmic axis.
std::array<double, 201> axisFrequencies()
{
    std::array<double, 201> f{};
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = 12.0 * std::exp2(double(float(i) * 11.0f / 200.0f));
    return f;
}

void magnitude(benchmark::State& state)
{
    Veldrane::Kelmora::Filter::FilterCoefficients c;
    designToneStack(c, kSampleRate, kKnob, kKnob, kKnob);
    const auto frequencies = axisFrequencies();
    for (auto _ : state)
        for (double f : frequencies)
            benchmark::DoNotOptimize(c.magnitudeForFrequency(f));
    reportPer(state, "per_call", double(frequencies.size()));
}

} // namespace

BENCHMARK(magnitude)->Name("display/magnitudeForFrequency");
