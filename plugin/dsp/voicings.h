#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace Veldrane::Kelmora
{

namespace ToneStack
{

// The values of one tone network: treble pot R1 (set by High), bass pot R2 (Low), middle pot
// R3 (Mid), the fixed R4 and the capacitors C1 to C3. Capacitances are single-precision
// constants, as the original network has always designed with; every design widens them.
struct Components
{
    float c1, c2, c3;
    double r1, r2, r3, r4;
};

} // namespace ToneStack

// One selectable component set of the same network: its name as the host and the editor show
// it, its values, and the highest rate at which the filter runs its design in single precision
// (above it, the same design in double precision). For the original network that is 100 kHz
// (filter.h says why); for the others it is the highest standard rate at which the
// single-precision design keeps every pole of the 0.02 knob grid at least 1e-4 inside the unit
// circle (tools/stability-table) and rounding lengthens no decay of a 0.25 grid by half or more
// (tail.h): seven voicings that keep the margin at 88.2 or 96 kHz rang two to four times as
// long as their designs there, one setting of Russian Valve Head '92 never decayed at all. The
// margin shrinks as the rate rises, so lower rates keep more of it.
struct Voicing
{
    const char* name;
    ToneStack::Components parts;
    double maxSinglePrecisionRate;
};

// The voicings, by their index in saved states and the "Voicing" parameter: append, never
// reorder. Index 0 is the original network; the others are the published component sets that
// Faust's tonestacks.lib (from the Guitarix project) gives for the same network, in its order.
inline constexpr std::array<Voicing, 26> kVoicings{{
    {"Original", {250e-12f, 20e-9f, 20e-9f, 250e3, 1e6, 25e3, 45e3}, 100000},
    {"Tweed Bass '59", {250e-12f, 20e-9f, 20e-9f, 250e3, 1e6, 25e3, 56e3}, 96000},
    {"California Lead '78", {250e-12f, 100e-9f, 47e-9f, 250e3, 250e3, 25e3, 100e3}, 48000},
    {"Big American Clean '69", {120e-12f, 100e-9f, 47e-9f, 250e3, 250e3, 10e3, 100e3}, 88200},
    {"Small American Clean '64", {250e-12f, 100e-9f, 47e-9f, 250e3, 250e3, 4.8e3, 100e3}, 48000},
    {"British Lead '81", {470e-12f, 22e-9f, 22e-9f, 220e3, 1e6, 22e3, 33e3}, 48000},
    {"Modern British Lead '97", {500e-12f, 22e-9f, 22e-9f, 250e3, 1e6, 25e3, 56e3}, 48000},
    {"British Early Crunch '63", {270e-12f, 22e-9f, 22e-9f, 250e3, 1e6, 25e3, 33e3}, 96000},
    {"British Big Stack '67", {500e-12f, 22e-9f, 22e-9f, 250e3, 1e6, 25e3, 33e3}, 48000},
    {"British Solid-State '85", {250e-12f, 47e-9f, 47e-9f, 250e3, 250e3, 25e3, 56e3}, 48000},
    {"British Chime '59", {50e-12f, 22e-9f, 22e-9f, 1e6, 1e6, 10e3, 100e3}, 96000},
    {"Small Chime '58", {470e-12f, 100e-9f, 47e-9f, 220e3, 220e3, 220e3, 100e3}, 32000},
    {"Modded High Gain '87", {470e-12f, 20e-9f, 20e-9f, 250e3, 1e6, 25e3, 47e3}, 96000},
    {"Russian Valve Head '92", {470e-12f, 22e-9f, 22e-9f, 500e3, 1e6, 10e3, 47e3}, 48000},
    {"Practice Combo '95", {270e-12f, 22e-9f, 22e-9f, 250e3, 250e3, 20e3, 68e3}, 96000},
    {"Compact Solid-State '84", {270e-12f, 100e-9f, 40e-9f, 250e3, 250e3, 10e3, 100e3}, 48000},
    {"Japanese Solid-State '78", {240e-12f, 33e-9f, 82e-9f, 250e3, 250e3, 10e3, 41e3}, 96000},
    {"American Valve Lead '96", {470e-12f, 22e-9f, 22e-9f, 250e3, 1e6, 25e3, 32e3}, 96000},
    {"Reverb Combo '61", {100e-12f, 100e-9f, 47e-9f, 250e3, 250e3, 10e3, 100e3}, 88200},
    {"Boutique Tri-Channel '94", {220e-12f, 15e-9f, 47e-9f, 250e3, 1e6, 33e3, 51e3}, 96000},
    {"Studio Preamp '95", {470e-12f, 22e-9f, 22e-9f, 220e3, 1e6, 22e3, 68e3}, 48000},
    {"German Crunch '92", {220e-12f, 47e-9f, 47e-9f, 220e3, 220e3, 10e3, 100e3}, 48000},
    {"Small Blues Combo '95", {250e-12f, 22e-9f, 22e-9f, 250e3, 250e3, 25e3, 100e3}, 96000},
    {"Classic American Clean '63", {250e-12f, 100e-9f, 47e-9f, 250e3, 250e3, 10e3, 100e3}, 48000},
    {"Modern American Combo '96", {250e-12f, 100e-9f, 22e-9f, 250e3, 250e3, 25e3, 130e3}, 48000},
    {"Vintage Bright '62", {25e-12f, 60e-9f, 20e-9f, 1e6, 1e6, 94e3, 270e3}, 48000},
}};

inline constexpr int32_t kVoicingCount = int32_t(kVoicings.size());

// The list parameters' mapping, as the VST 3 SDK's list parameters map: index i of N is the
// normalized value i / (N - 1), and a normalized value v selects min(N - 1, floor(v * N)).
// Values below 0 (or not a number) select the first entry, values above 1 the last.
inline int32_t listIndexFromNormalized(double value, int32_t count)
{
    if (!(value > 0))
        return 0;
    if (value >= 1)
        return count - 1;
    const int32_t index = int32_t(value * count);
    return index < count - 1 ? index : count - 1;
}

inline double listIndexToNormalized(int32_t index, int32_t count)
{
    return double(index) / double(count - 1);
}

inline int32_t voicingFromNormalized(double value)
{
    return listIndexFromNormalized(value, kVoicingCount);
}

inline double voicingToNormalized(int32_t index)
{
    return listIndexToNormalized(index, kVoicingCount);
}

// The voicing saved under `index`; an index this version does not know is the original network.
inline const Voicing& voicingAt(int32_t index)
{
    return index >= 0 && index < kVoicingCount ? kVoicings[size_t(index)] : kVoicings[0];
}

} // namespace Veldrane::Kelmora
