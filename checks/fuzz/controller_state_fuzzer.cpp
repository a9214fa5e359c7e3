// The controller's state reader: any bytes go to setComponentState, and the same bytes to a
// processor's setState.
// Every parameter stays finite within 0..1. A stream of finite knobs is taken value by value
// (a short one sets what it holds); one with a non-finite knob among four changes nothing. Where
// both readers take a whole state, screen and sound agree: each knob is the processor's value
// clamped to 0..1, and On and Bypass are the processor's switches.

#include "expect.h"
#include "processorrig.h"
#include "savedstate.h"

#include "plugcontroller.h"
#include "plugids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// In stream order: the four knobs, On, Bypass.
constexpr ParamID kStreamTags[] = {kLowId, kMidId, kHighId, kGainId, kOnId, kBypassId};
constexpr double kDefaults[] = {0.5, 0.5, 0.5, 0.25, 1.0, 0.0};

double clampedKnob(float value)
{
    return std::clamp(double(value), 0.0, 1.0);
}

// The value each parameter shows once the first `fields` fields of `state` are read.
double expectedValue(size_t field, size_t fields, const SavedState& state)
{
    if (field >= fields)
        return kDefaults[field];
    if (field < 4)
        return clampedKnob(state.knobs[field]);
    return (field == 4 ? state.on : state.bypass) > 0 ? 1.0 : 0.0;
}

// The stream's fields as far as it holds them; missing bytes read as zero.
SavedState partialState(std::span<const uint8_t> bytes)
{
    uint8_t padded[SavedState::kBytes] = {};
    std::memcpy(padded, bytes.data(), std::min(bytes.size(), sizeof padded));
    return *SavedState::decode(padded);
}

void checkShown(const std::array<double, 6>& shown, std::span<const uint8_t> bytes, tresult result)
{
    for (double value : shown)
        expect(std::isfinite(value) && value >= 0.0 && value <= 1.0,
               "a parameter left 0..1 after setComponentState");

    const size_t fields = std::min<size_t>(bytes.size() / 4, 6);
    const SavedState state = partialState(bytes);
    const size_t knobsHeld = std::min<size_t>(fields, 4);
    const bool nonFinite = std::any_of(state.knobs.begin(), state.knobs.begin() + knobsHeld,
                                       [](float knob) { return !std::isfinite(knob); });
    if (nonFinite)
    {
        // All four knobs were there to check before any was applied: nothing may change.
        if (knobsHeld < 4)
            return;
        expect(result != kResultOk, "a state with a non-finite knob was taken");
        for (size_t i = 0; i < 6; ++i)
            expect(shown[i] == kDefaults[i], "a state with a non-finite knob changed a value");
        return;
    }

    expect((result == kResultOk) == (fields == 6), "the answer does not say whether all was read");
    for (size_t i = 0; i < 6; ++i)
        expect(shown[i] == expectedValue(i, fields, state),
               "a parameter does not show the stream's value");
    if (fields < 6)
        return;

    ProcessorRig session(false);
    expect(session.restore(bytes) == kResultOk, "the processor refused what the controller took");
    const SavedState sound = *SavedState::decode(session.state());
    for (size_t i = 0; i < 4; ++i)
        expect(shown[i] == clampedKnob(sound.knobs[i]), "screen and sound disagree on a knob");
    expect(shown[4] == double(sound.on) && shown[5] == double(sound.bypass),
           "screen and sound disagree on a switch");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostApplication host;
    auto controller = Steinberg::owned(new PlugController());
    controller->initialize(&host);
    const std::span<const uint8_t> bytes(data, size);
    const tresult result = controller->setComponentState(readOnlyStream(bytes));
    std::array<double, 6> shown;
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = controller->getParamNormalized(kStreamTags[i]);
    controller->terminate();
    checkShown(shown, bytes, result);
    return 0;
}
