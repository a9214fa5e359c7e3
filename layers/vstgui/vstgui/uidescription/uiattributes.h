#pragma once

#include "../lib/crect.h"
#include <map>
#include <string>

namespace VSTGUI
{

// The attributes of one UI-description element, as strings, with typed accessors. A getter
// answers false, and leaves its output alone, when the value is missing or does not parse.
// Threading: UI thread only.
class UIAttributes : public NonAtomicReferenceCounted
{
public:
    using StringMap = std::map<std::string, std::string>;
    using const_iterator = StringMap::const_iterator;

    // attributes: expat's null-terminated list of name and value pairs, or null.
    explicit UIAttributes(UTF8StringPtr* attributes = nullptr);
    ~UIAttributes() noexcept override = default;

    bool hasAttribute(const std::string& name) const;
    const std::string* getAttributeValue(const std::string& name) const;
    void setAttribute(const std::string& name, const std::string& value);
    void removeAttribute(const std::string& name);

    void setBooleanAttribute(const std::string& name, bool value);
    bool getBooleanAttribute(const std::string& name, bool& value) const;
    void setIntegerAttribute(const std::string& name, int32_t value);
    bool getIntegerAttribute(const std::string& name, int32_t& value) const;
    void setDoubleAttribute(const std::string& name, double value);
    bool getDoubleAttribute(const std::string& name, double& value) const;
    void setPointAttribute(const std::string& name, const CPoint& p);
    bool getPointAttribute(const std::string& name, CPoint& p) const;
    void setRectAttribute(const std::string& name, const CRect& r);
    bool getRectAttribute(const std::string& name, CRect& r) const;

    // Strict parsers: the whole text must be the value (blanks around it allowed), finite.
    static bool stringToDouble(const std::string& text, double& value);
    static bool stringToInteger(const std::string& text, int32_t& value);
    static bool stringToPoint(const std::string& text, CPoint& p);
    static bool stringToRect(const std::string& text, CRect& r);
    static std::string doubleToString(double value);

    const_iterator begin() const { return attributes.begin(); }
    const_iterator end() const { return attributes.end(); }
    size_t size() const { return attributes.size(); }

private:
    StringMap attributes;
};

} // namespace VSTGUI
