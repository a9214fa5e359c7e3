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

#if defined(RUMBLET_BENCH_HAS_VSTGUI) && __has_include("frqview.h")

#include "frqview.h"

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/offscreenimage.h"

namespace
{

// One paint of the response view at its size in the editor: grid, labels and the 201-point
// curve, rasterised into an offscreen image.
void responseDraw(benchmark::State& state)
{
    const VSTGUI::CRect size(0, 0, 600, 196);
    VSTGUI::OffscreenImage image(size.getWidth(), size.getHeight());
    auto view = VSTGUI::makeOwned<VSTGUI::FrqView>(size);
    view->updateParams(kSampleRate, kKnob, kKnob, kKnob);
    auto context = image.createDrawContext();
    for (auto _ : state)
    {
        context->beginDraw();
        view->draw(context);
        context->endDraw();
    }
}

} // namespace

BENCHMARK(responseDraw)->Name("display/response_draw")->Unit(benchmark::kMicrosecond);

#endif
