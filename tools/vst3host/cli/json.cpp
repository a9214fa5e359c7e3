/*
 * Builds JSON text by appending tokens to one string. separate() adds a comma only when the
 * previous token completed a value: every value and every container close sets needsComma, while
 * key() and the container opens leave it cleared. The writer does not track nesting, so callers
 * must pair each begin with its end and give each value inside an object a key first.
 */
#include "cli/json.h"

#include <charconv>
#include <cstdio>

namespace vst3host::cli
{

// Called before every token that may follow a sibling. Because key() leaves needsComma false, the
// value after a key's colon gets no comma.
void JsonWriter::separate()
{
    if (needsComma)
        out += ',';
    needsComma = false;
}

JsonWriter& JsonWriter::beginObject()
{
    separate();
    out += '{';
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    out += '}';
    needsComma = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    separate();
    out += '[';
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    out += ']';
    needsComma = true;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    separate();
    appendString(name);
    out += ':';
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text)
{
    separate();
    appendString(text);
    needsComma = true;
    return *this;
}

// The shortest text that reads back as the same double.
JsonWriter& JsonWriter::value(double number)
{
    separate();
    char digits[32];
    // to_chars with no format gives the shortest text that reads back as the same double, such as
    // 0.1 for 0.1. Any double in that form fits in 32 bytes.
    const auto result = std::to_chars(digits, digits + sizeof(digits), number);
    out.append(digits, result.ptr);
    needsComma = true;
    return *this;
}

JsonWriter& JsonWriter::value(long long number)
{
    separate();
    out += std::to_string(number);
    needsComma = true;
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    separate();
    out += flag ? "true" : "false";
    needsComma = true;
    return *this;
}

void JsonWriter::appendString(std::string_view text)
{
    out += '"';
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += c;
        }
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", unsigned(c));
            out += escaped;
        }
        else
            out += c;
    }
    out += '"';
}

} // namespace vst3host::cli
