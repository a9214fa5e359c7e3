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
};

inline constexpr int kParamCount = 7;

// What each input is to a host: its name, its default, and its number of steps (0 for a
// continuous value, 1 for a switch, the voicings less one for the list).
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
}};

inline constexpr const ParamInfo& paramInfo(Param p)
{
    return kParams[size_t(p)];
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
