#pragma once

#include "cli/arguments.h"

#include <optional>
#include <string>

namespace vst3host::cli
{

// The sample rate the plug-in is told it processes at. Outside these bounds no audio
// interface runs, and a filter design may no longer be finite.
inline constexpr double kLowestProcessingRate = 1000;
inline constexpr double kHighestProcessingRate = 1536000;

// "1000 to 1536000 Hz", for errors and help texts.
std::string processingRateRange();

// --rate HZ, if given; throws UsageError outside the bounds.
std::optional<double> parseProcessingRate(const ParsedArguments& parsed);

// An audio file's rate; throws HostError naming `origin` outside the bounds.
int checkedProcessingRate(int rate, const std::string& origin);

} // namespace vst3host::cli
