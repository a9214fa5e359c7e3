#pragma once

#include "cli/arguments.h"

#include "samplerates.h"

#include <optional>
#include <string>

namespace vst3host::cli
{

// The sample rate the plug-in is told it processes at: the range the plug-in accepts.
inline constexpr double kLowestProcessingRate = Veldrane::Kelmora::kLowestSampleRate;
inline constexpr double kHighestProcessingRate = Veldrane::Kelmora::kHighestSampleRate;

// "8000 to 768000 Hz", for errors and help texts.
std::string processingRateRange();

// --rate HZ, if given; throws UsageError outside the bounds.
std::optional<double> parseProcessingRate(const ParsedArguments& parsed);

// An audio file's rate; throws HostError naming `origin` outside the bounds.
int checkedProcessingRate(int rate, const std::string& origin);

} // namespace vst3host::cli
