#pragma once

#include "lv2plugin.h"
#include "ports.h"

#include <array>
#include <vector>

namespace Veldrane::Kelmora::Lv2
{

// One instance as a host holds it, through the descriptor's calls: control values on ports of
// their own, every port connected, activated; cleaned up when it goes.
// Threads: one caller at a time.
class Lv2Host
{
public:
    explicit Lv2Host(double rate = 48000)
        : plugin(descriptor()), instance(plugin.instantiate(&plugin, rate, "", features))
    {
        for (const ControlPort& control : kControls)
        {
            controls[control.port] =
                portValue(control, paramInfo(control.param).defaultValue);
            plugin.connect_port(instance, control.port, &controls[control.port]);
        }
        plugin.activate(instance);
    }
    ~Lv2Host()
    {
        plugin.deactivate(instance);
        plugin.cleanup(instance);
    }
    Lv2Host(const Lv2Host&) = delete;
    Lv2Host& operator=(const Lv2Host&) = delete;

    void connect(uint32_t port, float* data) { plugin.connect_port(instance, port, data); }
    void connectAudio(float* inLeft, float* inRight, float* outLeft, float* outRight)
    {
        connect(kInputLeft, inLeft);
        connect(kInputRight, inRight);
        connect(kOutputLeft, outLeft);
        connect(kOutputRight, outRight);
    }
    void run(uint32_t frames) { plugin.run(instance, frames); }

    std::array<float, kPortCount> controls{};

private:
    static constexpr const LV2_Feature* features[] = {nullptr};
    const LV2_Descriptor& plugin;
    LV2_Handle instance;
};

} // namespace Veldrane::Kelmora::Lv2
