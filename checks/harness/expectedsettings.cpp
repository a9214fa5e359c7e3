/*
 * Models what the processor must hold after the host's input. apply folds in one parameter point,
 * restore takes a whole SavedState, and stateBytes writes the expected values back through
 * SavedState so that they can be compared with what getState writes.
 */
#include "expectedsettings.h"

#include "plugids.h"
#include "parameters.h"

#include <algorithm>
#include <cmath>

namespace Veldrane::Kelmora::Harness
{

void ExpectedSettings::apply(Steinberg::Vst::ParamID tag, double value)
{
    // A NaN or infinite point leaves every setting unchanged.
    if (!std::isfinite(value))
        return;
    switch (tag)
    {
    case kLowId:
        knobs[0] = SavedState::inRange(value);
        break;
    case kMidId:
        knobs[1] = SavedState::inRange(value);
        break;
    case kHighId:
        knobs[2] = SavedState::inRange(value);
        break;
    case kGainId:
        knobs[3] = SavedState::inRange(value);
        break;
    case kOnId:
        // On switches at any positive value but Bypass only above 0.5, so 0.3 turns On true and
        // leaves bypass false.
        on = value > 0;
        break;
    case kBypassId:
        bypass = value > 0.5;
        break;
    case kVoicingId:
        voicing = voicingFromNormalized(value);
        break;
    case kResponseId:
        response = int32_t(responseFromNormalized(value));
        break;
    default:
        break;
    }
}

void ExpectedSettings::restore(const SavedState& state)
{
    for (size_t k = 0; k < knobs.size(); ++k)
        knobs[k] = SavedState::inRange(state.knobs[k]);
    on = state.on > 0;
    bypass = state.bypass > 0;
    // A stored voicing outside 0..kVoicingCount-1 falls back to 0.
    voicing = state.voicing >= 0 && state.voicing < kVoicingCount ? state.voicing : 0;
    response = int32_t(responseAt(state.response));
}

bool ExpectedSettings::knobsWithinUnitRange() const
{
    // Checks after narrowing to float, as the filter takes them, so a double that rounds to 1.0f
    // passes.
    return std::all_of(knobs.begin(), knobs.end(),
                       [](double knob) { return float(knob) >= 0.0f && float(knob) <= 1.0f; });
}

std::vector<uint8_t> ExpectedSettings::stateBytes() const
{
    // Knobs are narrowed to float and the flags become 1 or 0 before serializing.
    SavedState state{{float(knobs[0]), float(knobs[1]), float(knobs[2]), float(knobs[3])},
                     on ? 1 : 0,
                     bypass ? 1 : 0,
                     voicing,
                     response};
    return state.restored();
}

} // namespace Veldrane::Kelmora::Harness
