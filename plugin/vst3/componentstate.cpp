/*
 * Stores the plug-in's saved state as little-endian fields in a fixed order: six knob and switch
 * fields, then a voicing index, then a response index. Each reader must be called in that same
 * order on one stream, since each starts where the previous one stopped. A missing index reads as
 * 0; a partly present one refuses the state.
 */
#include "componentstate.h"

#include "voicings.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/base/ibstream.h"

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

// Each field is assigned only after its read succeeds, so a 10-byte stream sets Low and Mid,
// leaves the rest untouched and answers 2.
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
    // Finiteness is checked before clamping, so a NaN knob refuses the state instead of reaching
    // knobInRange.
    if (readComponentState(stream, state) != ComponentState::kFieldCount || !state.knobsFinite())
        return false;
    state = state.withKnobsInRange();
    return true;
}

namespace
{

void writeIndex(IBStream& stream, int32 index)
{
    IBStreamer streamer(&stream, kLittleEndian);
    streamer.writeInt32(index);
}

// A list's index field: 0 where the stream ends before it or it holds no index below `count`;
// false for a field cut short.
bool readIndex(IBStream& stream, int32 count, int32& index)
{
    // Reading raw bytes lets the count read separate a stream that ends here (0) from a field cut
    // short (1 to 3).
    uint8 bytes[4] = {};
    int32 read = 0;
    if (stream.read(bytes, sizeof bytes, &read) != kResultOk)
        read = 0;
    if (read != 0 && read != int32(sizeof bytes))
        return false;
    const int32 value = int32(uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
                              uint32(bytes[3]) << 24);
    // Bytes FF FF FF FF give -1, and an index of 7 against a count of 3 is unknown: both read as
    // 0.
    index = read == 0 || value < 0 || value >= count ? 0 : value;
    return true;
}

} // namespace

void writeVoicingIndex(IBStream& stream, int32 index)
{
    writeIndex(stream, index);
}

bool readVoicingIndex(IBStream& stream, int32& index)
{
    return readIndex(stream, kVoicingCount, index);
}

void writeResponseIndex(IBStream& stream, Response response)
{
    writeIndex(stream, int32(response));
}

bool readResponseIndex(IBStream& stream, Response& response)
{
    int32 index = 0;
    if (!readIndex(stream, kResponseCount, index))
        return false;
    response = responseAt(index);
    return true;
}

} // namespace Veldrane::Kelmora
