#pragma once

#include "parameters.h"

#include "pluginterfaces/base/ftypes.h"

namespace Steinberg
{
class IBStream;
}

namespace Veldrane::Kelmora
{

// The settings the host saves for the plug-in, in the order of their bytes: 24 little-endian
// bytes without a header, Low, Mid, High and Gain as float32, then On and Bypass as int32.
// The processor writes it and reads it back; the controller reads it to mirror the processor.
// Threads: a plain value; each caller reads and writes its own, on the host's UI thread.
struct ComponentState
{
    static constexpr int kFieldCount = 6;

    float low = 0;
    float mid = 0;
    float high = 0;
    float gain = 0;
    Steinberg::int32 on = 0;
    Steinberg::int32 bypass = 0;

    // A knob that is NaN or infinite would leave the filter outputting NaN for good.
    bool knobsFinite() const;
    // The same state with each knob clamped into 0..1: outside it the filter's design leaves
    // the passive network (Low at -1 is unstable).
    ComponentState withKnobsInRange() const;
};

// The one reading of a switch integer, so the processor and the controller agree: only a
// positive value switches on; a negative one reads as off.
inline bool switchIsSet(Steinberg::int32 value)
{
    return value > 0;
}

// Writes the 24 bytes. Failed writes go unnoticed: the host cannot be told of them.
void writeComponentState(Steinberg::IBStream& stream, const ComponentState& state);

// Reads the fields in order and stops at the first that the stream does not hold in full.
// Answers how many it read: kFieldCount for a whole state. Fields not read keep their values;
// bytes after the state stay unread.
int readComponentState(Steinberg::IBStream& stream, ComponentState& state);

// Reads a whole state that both readers may apply: all six fields, every knob a finite number,
// then clamped into 0..1. Answers false, leaving `state` unusable, for anything less.
bool readUsableComponentState(Steinberg::IBStream& stream, ComponentState& state);

// The voicing follows the 24 bytes as a little-endian int32, its index in the voicing table:
// a reader of the 24 bytes alone stops before it, and a 24-byte state has none.
void writeVoicingIndex(Steinberg::IBStream& stream, Steinberg::int32 index);

// Reads the index after the 24 bytes into `index`: the original network (0) when the stream
// ends there or holds an index this version does not know. Answers false for a field cut short
// (one to three bytes): a damaged state, refused whole.
bool readVoicingIndex(Steinberg::IBStream& stream, Steinberg::int32& index);

// The response follows the voicing as a little-endian int32, its index in kResponseNames (32
// bytes in all); states of 24 and 28 bytes have none.
void writeResponseIndex(Steinberg::IBStream& stream, Response response);

// Reads the response after the voicing, as readVoicingIndex reads the voicing: Classic when the
// stream ends there or holds an index this version does not know, false for a field cut short.
bool readResponseIndex(Steinberg::IBStream& stream, Response& response);

} // namespace Veldrane::Kelmora
