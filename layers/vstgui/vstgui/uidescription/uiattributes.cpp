/*
 * Stores an element's attributes as a name-to-string map with typed setters and strict getters.
 * Each typed setter writes text that its matching getter reads back: booleans as "true" or
 * "false", numbers through the classic locale, and points and rects as comma-separated lists.
 * Getters go through the static parsers, which trim surrounding blanks and reject any trailing
 * text, so a partly numeric value counts as missing.
 */
#include "uiattributes.h"
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace VSTGUI
{

namespace
{

// Strips spaces, tabs, CR and LF from both ends. An all-blank text becomes empty, which every
// parser below rejects.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Parses each comma-separated piece strictly, so an empty piece fails. With count 3, "1, 2,3"
// gives 1, 2 and 3; "1,2," fails on its empty last piece; "1,2" fails the count check. On failure
// numbers may hold a partial list.
bool splitNumbers(const std::string& text, size_t count, std::vector<double>& numbers)
{
    numbers.clear();
    size_t start = 0;
    while (true)
    {
        const auto comma = text.find(',', start);
        double value = 0.;
        // For the last piece comma is npos, so the length overshoots and substr takes the rest of
        // the text.
        if (!UIAttributes::stringToDouble(text.substr(start, comma - start), value))
            return false;
        numbers.push_back(value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return numbers.size() == count;
}

} // namespace

UIAttributes::UIAttributes(UTF8StringPtr* list)
{
    if (!list)
        return;
    // Reads pairs while both a name and its value are present. A repeated name keeps its last
    // value.
    for (size_t i = 0; list[i] && list[i + 1]; i += 2)
        attributes[list[i]] = list[i + 1];
}

bool UIAttributes::hasAttribute(const std::string& name) const
{
    return attributes.count(name) > 0;
}

const std::string* UIAttributes::getAttributeValue(const std::string& name) const
{
    auto it = attributes.find(name);
    // Points into the map and stays valid until that entry is removed.
    return it == attributes.end() ? nullptr : &it->second;
}

void UIAttributes::setAttribute(const std::string& name, const std::string& value)
{
    attributes[name] = value;
}

void UIAttributes::removeAttribute(const std::string& name)
{
    attributes.erase(name);
}

void UIAttributes::setBooleanAttribute(const std::string& name, bool value)
{
    setAttribute(name, value ? "true" : "false");
}

bool UIAttributes::getBooleanAttribute(const std::string& name, bool& value) const
{
    const std::string* text = getAttributeValue(name);
    if (!text)
        return false;
    const std::string word = trimmed(*text);
    // Case-sensitive: "True" or "1" is refused.
    if (word != "true" && word != "false")
        return false;
    value = word == "true";
    return true;
}

void UIAttributes::setIntegerAttribute(const std::string& name, int32_t value)
{
    setAttribute(name, std::to_string(value));
}

bool UIAttributes::getIntegerAttribute(const std::string& name, int32_t& value) const
{
    const std::string* text = getAttributeValue(name);
    return text && stringToInteger(*text, value);
}

void UIAttributes::setDoubleAttribute(const std::string& name, double value)
{
    setAttribute(name, doubleToString(value));
}

bool UIAttributes::getDoubleAttribute(const std::string& name, double& value) const
{
    const std::string* text = getAttributeValue(name);
    return text && stringToDouble(*text, value);
}

void UIAttributes::setPointAttribute(const std::string& name, const CPoint& p)
{
    // Written as "x, y"; the blank after the comma is trimmed again when stringToPoint splits the
    // text.
    setAttribute(name, doubleToString(p.x) + ", " + doubleToString(p.y));
}

bool UIAttributes::getPointAttribute(const std::string& name, CPoint& p) const
{
    const std::string* text = getAttributeValue(name);
    return text && stringToPoint(*text, p);
}

void UIAttributes::setRectAttribute(const std::string& name, const CRect& r)
{
    setAttribute(name, doubleToString(r.left) + ", " + doubleToString(r.top) + ", " +
                           doubleToString(r.right) + ", " + doubleToString(r.bottom));
}

bool UIAttributes::getRectAttribute(const std::string& name, CRect& r) const
{
    const std::string* text = getAttributeValue(name);
    return text && stringToRect(*text, r);
}

// from_chars ignores the process locale, which a host may have set to a decimal comma.
bool UIAttributes::stringToDouble(const std::string& text, double& value)
{
    const std::string number = trimmed(text);
    double parsed = 0.;
    const char* last = number.data() + number.size();
    const auto [end, error] = std::from_chars(number.data(), last, parsed);
    // from_chars takes no leading '+' and stops at the first unusable character, so "1.5px" fails
    // on end != last. "inf" and "nan" parse but are refused as not finite.
    if (number.empty() || error != std::errc() || end != last || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool UIAttributes::stringToInteger(const std::string& text, int32_t& value)
{
    const std::string number = trimmed(text);
    int32_t parsed = 0;
    const char* last = number.data() + number.size();
    const auto [end, error] = std::from_chars(number.data(), last, parsed);
    // A value outside the int32_t range gives result_out_of_range, and "12.5" stops at the dot, so
    // both fail.
    if (number.empty() || error != std::errc() || end != last)
        return false;
    value = parsed;
    return true;
}

bool UIAttributes::stringToPoint(const std::string& text, CPoint& p)
{
    std::vector<double> numbers;
    if (!splitNumbers(text, 2, numbers))
        return false;
    p = CPoint(numbers[0], numbers[1]);
    return true;
}

bool UIAttributes::stringToRect(const std::string& text, CRect& r)
{
    std::vector<double> numbers;
    if (!splitNumbers(text, 4, numbers))
        return false;
    r = CRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

std::string UIAttributes::doubleToString(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    // Fifteen significant digits in default notation: 0.1 becomes "0.1" and 1e20 becomes "1e+20",
    // both readable by stringToDouble. The classic locale keeps the decimal point.
    stream.precision(15);
    stream << value;
    return stream.str();
}

} // namespace VSTGUI
