#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Veldrane::Kelmora
{

// The parameters' values as a musician reads and types them. Every reading takes a normalized
// value; every parse answers one clamped into 0..1, or nothing for text it cannot read.
// Numbers are read and written with a point, whatever the host's locale.

// Gain in decibels of its 4 x value factor: "+0.0 dB" at 0.25, "-inf dB" at 0.
std::string gainText(double normalized);
// "+6 dB", "6", "-3.5dB", "-inf".
std::optional<double> gainFromText(std::string_view text);

// Low, Mid and High as a position on a 0 to 10 dial: "5.0" at 0.5.
std::string dialText(double normalized);
std::optional<double> dialFromText(std::string_view text);

// A switch's word, "On" or "Off"; read back ignoring case.
std::string switchText(bool on);
std::optional<double> switchFromText(std::string_view text);

} // namespace Veldrane::Kelmora
