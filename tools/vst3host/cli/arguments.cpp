/*
 * Splits a command's arguments into positional words, flags and option values, and turns option
 * text into numbers, throwing UsageError for any wrong use. A command calls parseArguments with
 * the sets of value and flag options it knows, then reads the resulting ParsedArguments through
 * last for a single-valued option or all for a repeatable one. It passes each value's text to
 * parseNumber or parseInteger together with the option's name, which is then quoted in the error.
 */
#include "cli/arguments.h"

#include <charconv>
#include <cmath>

namespace vst3host::cli
{

const std::string* ParsedArguments::last(const std::string& option) const
{
    auto [begin, end] = values.equal_range(option);
    // A multimap keeps equal keys in insertion order, so the element before the range's end is the
    // value given last: "--scale 2 --scale 3" yields "3".
    return begin == end ? nullptr : &std::prev(end)->second;
}

std::vector<std::string> ParsedArguments::all(const std::string& option) const
{
    std::vector<std::string> found;
    auto [begin, end] = values.equal_range(option);
    for (auto it = begin; it != end; ++it)
        found.push_back(it->second);
    return found;
}

ParsedArguments parseArguments(Arguments arguments, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions)
{
    ParsedArguments parsed;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // An argument with fewer than three characters, or without the leading "--", counts as
        // positional, so "-", "--" and "-x" pass through as positional words.
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0)
        {
            parsed.positional.push_back(argument);
            continue;
        }
        const size_t equals = argument.find('=');
        // With no '=', substr up to npos takes the whole argument as the name.
        const std::string name = argument.substr(0, equals);
        // A flag written as "--flag=x" falls through to the value-option check and is reported as
        // unknown unless it is also a value option.
        if (flagOptions.count(name) && equals == std::string::npos)
        {
            parsed.flags.insert(name);
            continue;
        }
        if (!valueOptions.count(name))
            throw UsageError("unknown option " + name);
        if (equals != std::string::npos)
            parsed.values.emplace(name, argument.substr(equals + 1));
        else if (i + 1 < arguments.size())
            parsed.values.emplace(name, arguments[++i]);
        else
            throw UsageError("option " + name + " needs a value");
    }
    return parsed;
}

double parseNumber(const std::string& text, const std::string& what)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // A ptr short of the end rejects trailing text such as "2x", and isfinite rejects the "inf"
    // and "nan" that from_chars accepts; from_chars also refuses a leading '+' or leading spaces.
    if (text.empty() || error != std::errc() || ptr != end || !std::isfinite(value))
        throw UsageError(what + ": '" + text + "' is not a number");
    return value;
}

int parseInteger(const std::string& text, const std::string& what)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // A value beyond int's range comes back from from_chars as result_out_of_range and is rejected
    // like any non-number.
    if (text.empty() || error != std::errc() || ptr != end)
        throw UsageError(what + ": '" + text + "' is not a whole number");
    return value;
}

} // namespace vst3host::cli
