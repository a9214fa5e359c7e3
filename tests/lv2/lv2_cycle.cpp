// Loads the module, runs its plug-in through a host's whole life and unloads it, as many times
// as asked: instantiate, connect, activate, runs of odd lengths on buffers that move between
// runs, ports left unconnected, in place, deactivate, activate again, cleanup. Each run checks
// that nothing is written past the frames asked for, and that a rate the engine refuses passes
// the input through. Run under valgrind, any memory the module keeps or misuses shows up.
#include "ports.h"
#include "rumblet_product.h"

#include <lv2/core/lv2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <vector>

using namespace Veldrane::Kelmora::Lv2;

namespace
{

// Written into every output slot before each run; a canary still found past the asked frames shows
// that nothing was written there.
constexpr float kCanary = 7.0f;
// Extra slots after the frames of each buffer, where writes beyond the run would land.
constexpr size_t kMargin = 16;
// Failed checks over all cycles; main exits with 1 when there are any.
int failures = 0;

// Reports a failed check with its rate and frame count and counts it, without stopping the cycle.
void check(bool ok, const char* what, double rate, uint32_t frames)
{
    if (ok)
        return;
    ++failures;
    std::fprintf(stderr, "lv2_cycle: %s (rate %g, %u frames)\n", what, rate, frames);
}

// Buffers of one run, fresh for each, so the ports point somewhere new every time.
struct Buffers
{
    std::vector<float> left, right, outLeft, outRight;

    // The inputs are zero past the frames, which the in-place check relies on.
    explicit Buffers(uint32_t frames)
        : left(frames + kMargin), right(frames + kMargin), outLeft(frames + kMargin, kCanary),
          outRight(frames + kMargin, kCanary)
    {
        for (uint32_t i = 0; i < frames; ++i)
        {
            // A fixed pattern in [-0.5, 0.5]: i * 7919 % 201 lies in 0..200, then minus 100 and
            // over 200, e.g. i = 1 gives 80, so -0.1; the right channel is its negation.
            left[i] = float(int(i * 7919 % 201) - 100) / 200.0f;
            right[i] = -left[i];
        }
    }
};

bool untouchedPast(const std::vector<float>& out, uint32_t frames)
{
    // True when every slot from frames to the end still holds the canary.
    for (size_t i = frames; i < out.size(); ++i)
        if (out[i] != kCanary)
            return false;
    return true;
}

void runLengths(const LV2_Descriptor& plugin, LV2_Handle instance, double rate, bool refused)
{
    // Odd lengths, 64 and one past 256 and 4096, with a zero-length run last; a new Buffers each
    // time makes the ports point somewhere new.
    for (uint32_t frames : {1u, 63u, 64u, 257u, 1000u, 4097u, 0u})
    {
        Buffers b(frames);
        plugin.connect_port(instance, kInputLeft, b.left.data());
        plugin.connect_port(instance, kInputRight, b.right.data());
        plugin.connect_port(instance, kOutputLeft, b.outLeft.data());
        plugin.connect_port(instance, kOutputRight, b.outRight.data());
        plugin.run(instance, frames);
        check(untouchedPast(b.outLeft, frames) && untouchedPast(b.outRight, frames),
              "written past the run", rate, frames);
        const size_t bytes = frames * sizeof(float);
        // At a refused rate each output must equal its input byte for byte.
        if (refused)
            check(std::memcmp(b.outLeft.data(), b.left.data(), bytes) == 0 &&
                      std::memcmp(b.outRight.data(), b.right.data(), bytes) == 0,
                  "a refused rate does not pass the input through", rate, frames);
        else if (frames > 0)
            check(b.outLeft[frames - 1] != kCanary && b.outRight[frames - 1] != kCanary,
                  "output not written", rate, frames);
    }
}

// Ports the host leaves unconnected, and a run in place.
void runOddConnections(const LV2_Descriptor& plugin, LV2_Handle instance, double rate)
{
    constexpr uint32_t frames = 333;
    Buffers b(frames);
    // With the left input and the right output unconnected, the run must still leave the left
    // output within its frames.
    plugin.connect_port(instance, kInputLeft, nullptr);
    plugin.connect_port(instance, kOutputRight, nullptr);
    plugin.connect_port(instance, kOutputLeft, b.outLeft.data());
    plugin.connect_port(instance, kInputRight, b.right.data());
    plugin.run(instance, frames);
    // The right output's buffer was never connected in this run, so its first slot must keep the
    // canary.
    check(untouchedPast(b.outLeft, frames) && b.outRight[0] == kCanary,
          "an unconnected output is written to", rate, frames);

    plugin.connect_port(instance, kInputLeft, b.left.data());
    // In place: the left output shares the left input's buffer, and the right output the right
    // input's.
    plugin.connect_port(instance, kOutputLeft, b.left.data());
    plugin.connect_port(instance, kOutputRight, b.right.data());
    // The voicing control is left unconnected for this run too; hostOnce reconnects it later.
    plugin.connect_port(instance, kVoicing, nullptr);
    plugin.run(instance, frames);
    // left[frames] is an input slot past the run, zero since construction, so any write there
    // shows.
    check(b.left[frames] == 0.0f, "written past an in-place run", rate, frames);
}

void hostOnce(const LV2_Descriptor& plugin)
{
    for (double rate : {48000.0, 1000.0})
    {
        // Rates below 8000 are those the engine is expected to refuse.
        const bool refused = rate < 8000;
        const LV2_Feature* const features[] = {nullptr};
        LV2_Handle instance = plugin.instantiate(&plugin, rate, RUMBLET_LV2_BUNDLE, features);
        check(instance != nullptr, "not instantiated", rate, 0);
        if (!instance)
            continue;
        std::array<float, kPortCount> controls{};
        controls[kLow] = 0.8f;
        controls[kMid] = 0.3f;
        controls[kHigh] = 0.6f;
        controls[kGain] = 0.5f;
        controls[kOn] = 1.0f;
        controls[kVoicing] = 5.0f;
        controls[kEnabled] = 1.0f;
        // Each control port points at its own slot of controls, indexed by port number.
        for (const ControlPort& control : kControls)
            plugin.connect_port(instance, control.port, &controls[control.port]);
        plugin.activate(instance);
        runLengths(plugin, instance, rate, refused);
        // The controls change between runs while the instance stays active.
        controls[kVoicing] = 25.0f;
        controls[kLow] = 0.1f;
        runOddConnections(plugin, instance, rate);
        plugin.deactivate(instance);
        // Voicing was left unconnected by runOddConnections, so it is connected again before
        // activating.
        plugin.connect_port(instance, kVoicing, &controls[kVoicing]);
        plugin.activate(instance);
        runLengths(plugin, instance, rate, refused);
        plugin.deactivate(instance);
        plugin.cleanup(instance);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Load and unload cycles from the first argument, 1 by default; atoi gives 0 for a non-number,
    // so no cycle runs.
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        void* module = dlopen(RUMBLET_LV2_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!module)
        {
            std::fprintf(stderr, "lv2_cycle: %s\n", dlerror());
            return 1;
        }
        using Entry = const LV2_Descriptor* (*)(uint32_t);
        const auto entry = reinterpret_cast<Entry>(dlsym(module, "lv2_descriptor"));
        const LV2_Descriptor* plugin = entry ? entry(0) : nullptr;
        // Exactly one plug-in is required: a descriptor at index 0 with the expected URI and none
        // at index 1.
        if (!plugin || entry(1) || std::strcmp(plugin->URI, RUMBLET_LV2_URI) != 0)
        {
            std::fprintf(stderr, "lv2_cycle: the module does not describe one plug-in\n");
            return 1;
        }
        hostOnce(*plugin);
        // Every cycle unloads the module before the next load, so the module builds its state
        // afresh each time.
        dlclose(module);
    }
    return failures == 0 ? 0 : 1;
}
