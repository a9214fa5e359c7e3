/*
 * Converts normalized parameter values to the text a host shows and back, for three kinds of
 * parameter: gain in decibels, a 0 to 10 dial and an on/off switch. Each reading clamps the value
 * into 0..1 and formats it with one decimal through to_chars. Each parse trims blanks, strips an
 * optional suffix and sign in number(), maps the figure back to a normalized value and clamps it.
 * The helpers in the anonymous namespace are shared by all six functions.
 */
#include "valuetext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <strings.h>

namespace Veldrane::Kelmora
{

namespace
{

// Normalized 1 is a factor of 4 (20·log10 4 ≈ +12.0 dB) and 0.25 is unity, "+0.0 dB".
constexpr double kGainFactor = 4.0;

double clamped(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs count as blanks; an empty or all-blank text gives an empty view.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // find_last_not_of cannot be npos here, because a non-blank was already found.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // The size check comes first, so strncasecmp compares exactly a.size() bytes of each view and
    // never reads past either end.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// One decimal; a value that rounds to zero is written without a minus.
std::string oneDecimal(double value, bool withSign)
{
    // Rounded before formatting, so the zero test sees the value that will be printed: -0.04
    // becomes -0.0.
    double rounded = std::round(value * 10.0) / 10.0;
    // -0.0 compares equal to 0.0, and assigning 0.0 drops the sign bit that to_chars would print
    // as "-0.0".
    if (rounded == 0.0)
        rounded = 0.0;
    char buffer[32];
    // to_chars ignores the locale, so the point is always '.'.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, rounded,
                                   std::chars_format::fixed, 1).ptr;
    std::string text(buffer, end);
    // Zero counts as non-negative and is written "+0.0" when a sign is asked for.
    return withSign && rounded >= 0.0 ? "+" + text : text;
}

// A whole decimal number with an optional sign, then `suffix` or nothing, all ignoring the
// spaces around them. from_chars alone takes no "+".
std::optional<double> number(std::string_view text, std::string_view suffix = {})
{
    text = trimmed(text);
    // The suffix is matched at the end ignoring case, so "6dB", "6 DB" and "6" all read as 6.
    if (!suffix.empty() && text.size() >= suffix.size() &&
        sameIgnoringCase(text.substr(text.size() - suffix.size()), suffix))
        text = trimmed(text.substr(0, text.size() - suffix.size()));
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A second sign such as "+-3" is refused here, since from_chars would still accept the '-'.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    double value = 0;
    // from_chars also reads "inf", so "-inf" becomes minus infinity; NaN is refused on the next
    // line.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole remaining text must be consumed: "6 d" fails.
    if (error != std::errc() || end != text.data() + text.size() || std::isnan(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::string gainText(double normalized)
{
    const double factor = kGainFactor * clamped(normalized);
    // A normalized value at or below 0 gives factor 0, whose logarithm would be minus infinity.
    if (factor <= 0.0)
        return "-inf dB";
    return oneDecimal(20.0 * std::log10(factor), true) + " dB";
}

std::optional<double> gainFromText(std::string_view text)
{
    const auto decibels = number(text, "dB");
    if (!decibels)
        return std::nullopt;
    // Example: "+6 dB" gives 10^0.3 ≈ 1.995, divided by 4 ≈ 0.499; "-inf" gives pow = 0, so 0.
    return clamped(std::pow(10.0, *decibels / 20.0) / kGainFactor);
}

std::string dialText(double normalized)
{
    return oneDecimal(10.0 * clamped(normalized), false);
}

std::optional<double> dialFromText(std::string_view text)
{
    const auto position = number(text);
    if (!position)
        return std::nullopt;
    // "5" gives 0.5; "12" gives 1.2, which clamps to 1.
    return clamped(*position / 10.0);
}

std::string switchText(bool on)
{
    return on ? "On" : "Off";
}

std::optional<double> switchFromText(std::string_view text)
{
    text = trimmed(text);
    // " on " reads as 1.0, since blanks are trimmed and case is ignored.
    if (sameIgnoringCase(text, "On"))
        return 1.0;
    if (sameIgnoringCase(text, "Off"))
        return 0.0;
    return std::nullopt;
}

} // namespace Veldrane::Kelmora
