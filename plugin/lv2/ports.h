#pragma once

#include "parameters.h"

#include <array>
#include <cstdint>

namespace Veldrane::Kelmora::Lv2
{

// The plug-in's ports in their LV2 index order: hosts save sessions by symbol, but connect by
// index, so indices are appended to, never reordered.
enum Port : uint32_t
{
    kInputLeft,
    kInputRight,
    kOutputLeft,
    kOutputRight,
    kLow,
    kMid,
    kHigh,
    kGain,
    kOn,
    kVoicing,
    kEnabled,
    kResponse,
    kPortCount,
};

struct AudioPort
{
    Port port;
    const char* symbol;
    const char* name;
    bool input;
};

inline constexpr std::array<AudioPort, 4> kAudioPorts{{
    {kInputLeft, "in_left", "Left In", true},
    {kInputRight, "in_right", "Right In", true},
    {kOutputLeft, "out_left", "Left Out", false},
    {kOutputRight, "out_right", "Right Out", false},
}};

// How a control port's value reaches the engine's normalized parameter.
enum class Reading : uint8_t
{
    Normalized, // a knob: 0..1 as it is
    Toggle,     // On: above zero is on, as the engine reads it
    List,       // Voicing, Response: the list's index, mapped as the VST 3 list maps it
    Enabled,    // the host's bypass: enabled above zero is Bypass 0
};

struct ControlPort
{
    Port port;
    const char* symbol;
    Param param;
    Reading reading;
};

inline constexpr std::array<ControlPort, 8> kControls{{
    {kLow, "low", Param::Low, Reading::Normalized},
    {kMid, "mid", Param::Mid, Reading::Normalized},
    {kHigh, "high", Param::High, Reading::Normalized},
    {kGain, "gain", Param::Gain, Reading::Normalized},
    {kOn, "on", Param::On, Reading::Toggle},
    {kVoicing, "voicing", Param::Voicing, Reading::List},
    {kEnabled, "enabled", Param::Bypass, Reading::Enabled},
    {kResponse, "response", Param::Response, Reading::List},
}};

// The engine's normalized value for a port's value.
inline double normalizedValue(const ControlPort& control, float value)
{
    switch (control.reading)
    {
    case Reading::Toggle:
        return onFromNormalized(value) ? 1.0 : 0.0;
    case Reading::List:
    {
        const int32_t count = listEntryCount(control.param);
        const float index = value > 0 ? value + 0.5f : 0.0f;
        return listIndexToNormalized(index < float(count) ? int32_t(index) : count - 1, count);
    }
    case Reading::Enabled:
        return value > 0 ? 0.0 : 1.0;
    default:
        return double(value);
    }
}

// A port's value for the engine's normalized value: what its defaults and presets hold.
inline float portValue(const ControlPort& control, double normalized)
{
    switch (control.reading)
    {
    case Reading::Toggle:
        return onFromNormalized(normalized) ? 1.0f : 0.0f;
    case Reading::List:
        return float(listIndexFromNormalized(normalized, listEntryCount(control.param)));
    case Reading::Enabled:
        return bypassFromNormalized(normalized) ? 0.0f : 1.0f;
    default:
        return float(normalized);
    }
}

} // namespace Veldrane::Kelmora::Lv2
