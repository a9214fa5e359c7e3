/*
 * Declares a write-only JSON builder. Every call returns the writer itself, so keys and values can
 * be chained, and text() exposes the document built so far. The int and unsigned overloads widen
 * to long long, and the const char* and std::string overloads forward to the string_view one, so
 * each kind of value has a single formatting path.
 */
#pragma once

#include <string>
#include <string_view>

namespace vst3host::cli
{

// Just enough JSON for machine-readable listings: objects, arrays, strings and numbers.
// Threads: one writer per thread.
class JsonWriter
{
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(double number);
    JsonWriter& value(long long number);
    JsonWriter& value(int number) { return value(static_cast<long long>(number)); }
    JsonWriter& value(unsigned number) { return value(static_cast<long long>(number)); }
    JsonWriter& value(bool flag);

    const std::string& text() const { return out; }

private:
    void separate();
    void appendString(std::string_view text);

    // The accumulated document. text() returns a reference to it, which is valid only while the
    // writer lives.
    std::string out;
    bool needsComma = false;
};

} // namespace vst3host::cli
