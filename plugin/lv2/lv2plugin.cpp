#include "lv2plugin.h"

#include "engine.h"
#include "ports.h"
#include "rumblet_product.h"

#include <array>
#include <limits>
#include <new>

namespace Veldrane::Kelmora::Lv2
{

namespace
{

// Blocks longer than this are run in several pieces by the engine; LV2 has no maximum to ask.
constexpr int32_t kMaxBlock = 8192;
constexpr int32_t kChannels = 2;

// One instance: the engine and the host's port pointers.
//
// Threads: instantiate, activate, deactivate and cleanup on the host's instantiation thread,
// never while run() runs; connect_port and run on the audio thread. run() reads the control
// ports, hands the changed ones to the engine and processes: nothing is allocated, locked or
// sent there.
class Plugin
{
public:
    // A rate the engine refuses leaves it passing its input through.
    explicit Plugin(double sampleRate)
    {
        engine.prepare(sampleRate, kMaxBlock, kChannels);
        forgetControls();
    }

    void connect(uint32_t port, void* data)
    {
        if (port < kPortCount)
            ports[port] = static_cast<float*>(data);
    }

    // Back to silence; the next run takes every control up at once, without a glide.
    void activate()
    {
        engine.reset();
        forgetControls();
    }

    void run(uint32_t frames)
    {
        for (size_t i = 0; i < kControls.size(); ++i)
        {
            const ControlPort& control = kControls[i];
            const float* port = ports[control.port];
            // A NaN never equals itself: a NaN on the port is handed over, and ignored there.
            if (!port || *port == last[i])
                continue;
            last[i] = *port;
            engine.set(control.param, normalizedValue(control, *port), 0);
        }
        float* const inputs[kChannels] = {ports[kInputLeft], ports[kInputRight]};
        float* const outputs[kChannels] = {ports[kOutputLeft], ports[kOutputRight]};
        const int32_t length = frames > uint32_t(std::numeric_limits<int32_t>::max())
                                   ? std::numeric_limits<int32_t>::max()
                                   : int32_t(frames);
        engine.process(AudioBlock<float>{inputs, kChannels, outputs, kChannels, length, 0});
    }

private:
    void forgetControls() { last.fill(std::numeric_limits<float>::quiet_NaN()); }

    Engine engine;
    std::array<float*, kPortCount> ports{};
    std::array<float, kControls.size()> last{};
};

LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*,
                       const LV2_Feature* const*)
{
    return new (std::nothrow) Plugin(sampleRate);
}

void connectPort(LV2_Handle instance, uint32_t port, void* data)
{
    static_cast<Plugin*>(instance)->connect(port, data);
}

void activate(LV2_Handle instance)
{
    static_cast<Plugin*>(instance)->activate();
}

void run(LV2_Handle instance, uint32_t frames)
{
    static_cast<Plugin*>(instance)->run(frames);
}

// The engine keeps its buffers until cleanup: activate may follow without a new instance.
void deactivate(LV2_Handle) {}

void cleanup(LV2_Handle instance)
{
    delete static_cast<Plugin*>(instance);
}

const void* extensionData(const char*)
{
    return nullptr;
}

} // namespace

const LV2_Descriptor& descriptor()
{
    static const LV2_Descriptor plugin{RUMBLET_LV2_URI, instantiate, connectPort,  activate, run,
                                       deactivate,      cleanup,     extensionData};
    return plugin;
}

} // namespace Veldrane::Kelmora::Lv2
