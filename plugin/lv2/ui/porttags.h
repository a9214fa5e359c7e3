#pragma once

#include "ports.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>
#include <optional>

namespace Veldrane::Kelmora::Lv2
{

// Which control port carries which of the edit controller's parameters: the controller lists
// its parameters in the order of kParams, so each port's parameter tag is read from there.
// Threads: built once, then only read.
class PortTags
{
public:
    explicit PortTags(Steinberg::Vst::IEditController& controller)
    {
        for (size_t i = 0; i < kControls.size(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            controller.getParameterInfo(Steinberg::int32(kControls[i].param), info);
            tags[i] = info.id;
        }
    }

    // The control port that carries `tag`; null for a parameter that has none.
    const ControlPort* controlOf(Steinberg::Vst::ParamID tag) const
    {
        for (size_t i = 0; i < kControls.size(); ++i)
            if (tags[i] == tag)
                return &kControls[i];
        return nullptr;
    }

    // The control port `port` and its parameter's tag; nothing for an audio port.
    std::optional<std::pair<const ControlPort*, Steinberg::Vst::ParamID>>
    tagOf(uint32_t port) const
    {
        for (size_t i = 0; i < kControls.size(); ++i)
            if (kControls[i].port == port)
                return std::make_pair(&kControls[i], tags[i]);
        return std::nullopt;
    }

private:
    std::array<Steinberg::Vst::ParamID, kControls.size()> tags{};
};

} // namespace Veldrane::Kelmora::Lv2
