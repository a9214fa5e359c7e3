/*
 * Checks both sources of a processing rate against the same two bounds. An explicit --rate outside
 * them is a UsageError. An audio file's own rate outside them is a HostError that names the file.
 * The range text comes from the same constants, so messages and limits agree.
 */
#include "cli/processingrate.h"

#include "core/hosterror.h"

namespace vst3host::cli
{

namespace
{

bool withinBounds(double rate)
{
    return rate >= kLowestProcessingRate && rate <= kHighestProcessingRate;
}

// Truncates toward zero, so 44100.9 prints as 44100. It is used to print the bounds as whole
// hertz.
std::string wholeHertz(double rate)
{
    return std::to_string(static_cast<long long>(rate));
}

} // namespace

std::string processingRateRange()
{
    return wholeHertz(kLowestProcessingRate) + " to " + wholeHertz(kHighestProcessingRate) + " Hz";
}

std::optional<double> parseProcessingRate(const ParsedArguments& parsed)
{
    const std::string* text = parsed.last("--rate");
    if (!text)
        return std::nullopt;
    const double rate = parseNumber(*text, "--rate");
    if (!withinBounds(rate))
        throw UsageError("--rate: " + *text + " lies outside " + processingRateRange());
    return rate;
}

// The error suggests --rate, which lets a file whose own rate is out of range still be processed
// at a rate the plug-in accepts.
int checkedProcessingRate(int rate, const std::string& origin)
{
    if (!withinBounds(rate))
        throw HostError(origin + ": its rate of " + std::to_string(rate) + " Hz lies outside " +
                        processingRateRange() + " (--rate tells the plug-in another)");
    return rate;
}

} // namespace vst3host::cli
