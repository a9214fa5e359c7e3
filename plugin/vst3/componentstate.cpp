#include "componentstate.h"

#include "voicings.h"

#include "base/source/fstreamer.h"

#include <cmath>
#include <initializer_list>

namespace Veldrane::Kelmora
{

using namespace Steinberg;

bool ComponentState::knobsFinite() const
{
    return std::isfinite(low) && std::isfinite(mid) && std::isfinite(high) && std::isfinite(gain);
}

ComponentState ComponentState::withKnobsInRange() const
{
    return {knobInRange(low), knobInRange(mid), knobInRange(high), knobInRange(gain), on, bypass};
}

void writeComponentState(IBStream& stream, const ComponentState& state)
{
    IBStreamer streamer(&stream, kLittleEndian);
    for (float knob : {state.low, state.mid, state.high, state.gain})
        streamer.writeFloat(knob);
    streamer.writeInt32(state.on);
    streamer.writeInt32(state.bypass);
}

int readComponentState(IBStream& stream, ComponentState& state)
{
    IBStreamer streamer(&stream, kLittleEndian);
    int fields = 0;
    for (float* knob : {&state.low, &state.mid, &state.high, &state.gain})
    {
        float value = 0;
        if (!streamer.readFloat(value))
            return fields;
        *knob = value;
        ++fields;
    }
    for (int32* flag : {&state.on, &state.bypass})
    {
        int32 value = 0;
        if (!streamer.readInt32(value))
            return fields;
        *flag = value;
        ++fields;
    }
    return fields;
}

bool readUsableComponentState(IBStream& stream, ComponentState& state)
{
    if (readComponentState(stream, state) != ComponentState::kFieldCount || !state.knobsFinite())
        return false;
    state = state.withKnobsInRange();
    return true;
}

void writeVoicingIndex(IBStream& stream, int32 index)
{
    IBStreamer streamer(&stream, kLittleEndian);
    streamer.writeInt32(index);
}

int32 readVoicingIndex(IBStream& stream)
{
    IBStreamer streamer(&stream, kLittleEndian);
    int32 index = 0;
    if (!streamer.readInt32(index) || index < 0 || index >= kVoicingCount)
        return 0;
    return index;
}

} // namespace Veldrane::Kelmora
