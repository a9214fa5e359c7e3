#pragma once

#include "voicings.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Veldrane::Kelmora
{

// The engine's inputs, in the order hosts list them. Every format maps its own identifiers onto
// these; values arrive normalized, 0 to 1.
enum class Param : uint8_t
{
    Bypass,
    Low,
    Mid,
    High,
    Gain,
    On,
    Voicing,
    Response,
};

inline constexpr int kParamCount = 8;

// The designs "Response" chooses between, by their index in saved states and the list: append,
// never reorder. Classic is the bilinear transform the plug-in always ran, exact at low
// frequencies and bending the top octave towards Nyquist; Circuit the matched design
// (matched.h), true to the network's magnitude up to 18 kHz.
enum class Response : int32_t
{
    Classic,
    Circuit,
};

inline constexpr std::array<const char*, 2> kResponseNames{{"Classic", "Circuit"}};
inline constexpr int32_t kResponseCount = int32_t(kResponseNames.size());

// The list's mapping, as the voicing's; a value not a number is Classic.
inline Response responseFromNormalized(double value)
{
    return Response(listIndexFromNormalized(value, kResponseCount));
}

inline double responseToNormalized(Response response)
{
    return listIndexToNormalized(int32_t(response), kResponseCount);
}

// The response saved as `index`; one this version does not know is Classic.
inline Response responseAt(int32_t index)
{
    return index >= 0 && index < kResponseCount ? Response(index) : Response::Classic;
}

// What each input is to a host: its name, its default, and its number of steps (0 for a
// continuous value, 1 for a switch, the entries less one for a list).
struct ParamInfo
{
    Param param;
    const char* name;
    double defaultValue;
    int32_t stepCount;
};

inline constexpr std::array<ParamInfo, kParamCount> kParams{{
    {Param::Bypass, "Bypass", 0.0, 1},
    {Param::Low, "Low", 0.5, 0},
    {Param::Mid, "Mid", 0.5, 0},
    {Param::High, "High", 0.5, 0},
    {Param::Gain, "Gain", 0.25, 0},
    {Param::On, "On", 1.0, 1},
    {Param::Voicing, "Voicing", 0.0, kVoicingCount - 1},
    {Param::Response, "Response", 0.0, kResponseCount - 1},
}};

inline constexpr const ParamInfo& paramInfo(Param p)
{
    return kParams[size_t(p)];
}

// The entries of a list parameter (Voicing, Response) as hosts show them, by index.
inline int32_t listEntryCount(Param p)
{
    return paramInfo(p).stepCount + 1;
}

inline const char* listEntryName(Param p, int32_t index)
{
    return p == Param::Response ? kResponseNames[size_t(index)] : kVoicings[size_t(index)].name;
}

// A knob value as the plug-in holds it: narrowed to single precision and clamped into 0..1.
// Clamped in double first, so a value beyond float's range never reaches the narrowing; the
// caller refuses NaN.
inline float knobInRange(double value)
{
    return float(value <= 0.0 ? 0.0 : value > 1.0 ? 1.0 : value);
}

// The switches' readings: Bypass engages above one half, On anywhere above zero.
inline bool bypassFromNormalized(double value)
{
    return value > 0.5;
}

inline bool onFromNormalized(double value)
{
    return value > 0;
}

} // namespace Veldrane::Kelmora
