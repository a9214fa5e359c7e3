// The LV2 plug-in's run() on the settings of process/filtered (every control at its default),
// and the bare engine on the same block: the difference is what the LV2 glue costs per run.
#if defined(RUMBLET_BENCH_HAS_LV2)

#include "bench_support.h"
#include "engine.h"
#include "lv2plugin.h"
#include "ports.h"

#include <array>

using namespace RumbletBench;
using namespace Veldrane::Kelmora;

namespace
{

// Builds an LV2 instance the way a host would. It passes an empty bundle path and a feature list
// holding only its null terminator, sets every control port to the value of its parameter's
// default, and wires the stereo block's buffers to the four audio ports. After activation, only
// run() is inside the timed loop.
void lv2Run(benchmark::State& state)
{
    const int frames = int(state.range(0));
    const LV2_Descriptor& plugin = Lv2::descriptor();
    const LV2_Feature* const features[] = {nullptr};
    LV2_Handle instance = plugin.instantiate(&plugin, kSampleRate, "", features);
    // Indexed by port number, so the audio ports get unused slots too; it must outlive the
    // instance, because the plug-in reads the controls through these pointers on every run.
    std::array<float, Lv2::kPortCount> controls{};
    for (const Lv2::ControlPort& control : Lv2::kControls)
    {
        controls[control.port] =
            Lv2::portValue(control, paramInfo(control.param).defaultValue);
        plugin.connect_port(instance, control.port, &controls[control.port]);
    }
    StereoBlock<float> buffers(frames);
    plugin.connect_port(instance, Lv2::kInputLeft, buffers.in[0]);
    plugin.connect_port(instance, Lv2::kInputRight, buffers.in[1]);
    plugin.connect_port(instance, Lv2::kOutputLeft, buffers.out[0]);
    plugin.connect_port(instance, Lv2::kOutputRight, buffers.out[1]);
    plugin.activate(instance);
    for (auto _ : state)
    {
        plugin.run(instance, uint32_t(frames));
        // Keeps the compiler from treating the output writes as dead and dropping the call from
        // the loop.
        benchmark::DoNotOptimize(buffers.out[0]);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
    // Deactivation comes before cleanup, matching the activate and instantiate order above.
    plugin.deactivate(instance);
    plugin.cleanup(instance);
}

// The bare engine on the same block, with no format glue around it, as the baseline for lv2/run.
void engineProcess(benchmark::State& state)
{
    const int frames = int(state.range(0));
    Engine engine;
    engine.prepare(kSampleRate, 8192, 2);
    StereoBlock<float> buffers(frames);
    const AudioBlock<float> block{buffers.in, 2, buffers.out, 2, frames, 0};
    for (auto _ : state)
    {
        engine.process(block);
        benchmark::DoNotOptimize(buffers.out[0]);
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, frames);
}

} // namespace

// Both use the same blockSizes, so each run size has an engine figure with a matching name for
// ratios.cpp to pair.
BENCHMARK(lv2Run)->Name("lv2/run<float>")->Apply(blockSizes);
BENCHMARK(engineProcess)->Name("engine/process<float>")->Apply(blockSizes);

#endif
