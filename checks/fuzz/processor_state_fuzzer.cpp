// The processor's state reader: any bytes go to setState.
// A restored state reads back through getState as the stream's first 24 bytes (switches as 0
// or 1); a refused one changes nothing, and only a short stream or a non-finite knob may be
// refused. Knobs restored within 0..1 then filter noise to finite output.

#include "expect.h"
#include "processorrig.h"
#include "savedstate.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora::Harness;

namespace
{

bool withinUnitRange(const SavedState& state)
{
    return std::all_of(state.knobs.begin(), state.knobs.end(),
                       [](float knob) { return knob >= 0.0f && knob <= 1.0f; });
}

// One stereo block of full-scale noise; true when every output sample is finite.
bool filtersToFinite(ProcessorRig& session)
{
    constexpr int32 kSamples = 512;
    float in[2][kSamples], out[2][kSamples];
    uint32_t noise = 0x9E3779B9u;
    for (auto& channel : in)
        for (float& sample : channel)
        {
            noise = noise * 1664525u + 1013904223u;
            sample = float(int32_t(noise)) / 2147483648.0f;
        }
    float* inputs[] = {in[0], in[1]};
    float* outputs[] = {out[0], out[1]};
    AudioBusBuffers input = busOf(2, inputs), output = busOf(2, outputs);
    ProcessData data = blockData(input, output, kSamples, kSample32);
    session.processor->process(data);
    for (const auto& channel : out)
        if (!std::all_of(channel, channel + kSamples, [](float s) { return std::isfinite(s); }))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProcessorRig session;
    const std::span<const uint8_t> bytes(data, size);
    const std::optional<SavedState> state = SavedState::decode(bytes);

    if (session.restore(bytes) != kResultOk)
    {
        expect(session.state() == defaultStateBytes(), "a refused state changed the processor");
        expect(!state || !state->finite(), "a complete state of finite values was refused");
        return 0;
    }
    expect(state.has_value(), "a state shorter than 24 bytes was restored");
    expect(state->finite(), "a state with a non-finite knob was restored");
    expect(session.state() == state->restored(), "getState does not give the restored state back");
    if (withinUnitRange(*state))
        expect(filtersToFinite(session), "a restored state within 0..1 filtered to non-finite");
    return 0;
}
