// The controller's state reader: any bytes go to setComponentState, and the same bytes to a
// processor's setState.
// Every parameter stays finite within 0..1. A whole stream of finite knobs is taken, each knob
// clamped into 0..1; a short one, or one with a non-finite knob, changes nothing. Where both
// readers take a state, screen and sound agree: each knob is the processor's value, and On and
// Bypass are the processor's switches.

#include "expect.h"
#include "processorrig.h"
#include "savedstate.h"

#include "plugcontroller.h"
#include "plugids.h"

#include <array>
#include <cmath>
#include <optional>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// In stream order: the four knobs, On, Bypass.
constexpr ParamID kStreamTags[] = {kLowId, kMidId, kHighId, kGainId, kOnId, kBypassId};
constexpr double kDefaults[] = {0.5, 0.5, 0.5, 0.25, 1.0, 0.0};

void checkShown(const std::array<double, 6>& shown, std::span<const uint8_t> bytes, tresult result)
{
    for (double value : shown)
        expect(std::isfinite(value) && value >= 0.0 && value <= 1.0,
               "a parameter left 0..1 after setComponentState");

    const std::optional<SavedState> state = SavedState::decode(bytes);
    if (!state || !state->finite())
    {
        expect(result != kResultOk, "a short state or one with a non-finite knob was taken");
        for (size_t i = 0; i < 6; ++i)
            expect(shown[i] == kDefaults[i], "a refused state changed a value");
        return;
    }
    expect(result == kResultOk, "a whole state of finite knobs was refused");
    for (size_t i = 0; i < 4; ++i)
        expect(shown[i] == double(SavedState::inRange(state->knobs[i])),
               "a knob does not show the stream's value clamped into 0..1");
    expect(shown[4] == (state->on > 0 ? 1.0 : 0.0) && shown[5] == (state->bypass > 0 ? 1.0 : 0.0),
           "a switch does not show the stream's value");

    ProcessorRig session(false);
    expect(session.restore(bytes) == kResultOk, "the processor refused what the controller took");
    const SavedState sound = *SavedState::decode(session.state());
    for (size_t i = 0; i < 4; ++i)
        expect(shown[i] == double(sound.knobs[i]), "screen and sound disagree on a knob");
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
