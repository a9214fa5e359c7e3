#pragma once

#include "savedstate.h"

#include "pluginterfaces/vst/vsttypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// The values the processor must hold after what the host sent: from a parameter queue the last
// point when it is finite (a non-finite one is ignored), from a restored state all eight; knobs
// clamped into 0..1.
struct ExpectedSettings
{
    std::array<double, 4> knobs{0.5, 0.5, 0.5, 0.25}; // Low, Mid, High, Gain
    bool on = true;
    bool bypass = false;
    int32_t voicing = 0;
    int32_t response = 0;

    void apply(Steinberg::Vst::ParamID tag, double value);
    void restore(const SavedState& state);
    bool engaged() const { return on && !bypass; }
    // The knobs as the filter takes them (single precision), all within 0..1.
    bool knobsWithinUnitRange() const;
    // What getState must write.
    std::vector<uint8_t> stateBytes() const;
};

} // namespace Veldrane::Kelmora::Harness
