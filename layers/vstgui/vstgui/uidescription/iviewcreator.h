/*
 * Declares what a view creator does: it makes views of one class name, applies that class's
 * attributes from a UI description, and describes them for tools through attribute names, types,
 * current values as text, list choices and numeric ranges. Creators are looked up by class name
 * and chained through getBaseViewName, so each one handles only the attributes its class adds.
 * ViewCreatorAdapter gives permissive defaults, so a creator overrides only what it supports.
 */
#pragma once

#include "../lib/vstguifwd.h"
#include <list>
#include <string>

namespace VSTGUI
{

// Creates the views of one class name and applies that class's attributes; a creator names a
// base class whose creator applies the rest. Threading: UI thread only.
class IViewCreator
{
public:
    using StringList = std::list<std::string>;
    using ConstStringPtrList = std::list<const std::string*>;

    // The type an attribute's text is read as. UIDescription::checkView treats kUnknownType as an
    // attribute this creator does not know, and then asks the base creator.
    enum AttrType
    {
        kUnknownType = 0,
        kBooleanType,
        kIntegerType,
        kFloatType,
        kStringType,
        kColorType,
        kFontType,
        kBitmapType,
        kPointType,
        kRectType,
        kTagType,
        kListType,
        kGradientType,
    };

    virtual ~IViewCreator() noexcept = default;

    virtual IdStringPtr getViewName() const = 0;
    virtual IdStringPtr getBaseViewName() const = 0;
    virtual CView* create(const UIAttributes& attributes,
                          const IUIDescription* description) const = 0;
    // false ends the chain of base creators.
    virtual bool apply(CView* view, const UIAttributes& attributes,
                       const IUIDescription* description) const = 0;
    virtual bool getAttributeNames(StringList& attributeNames) const = 0;
    virtual AttrType getAttributeType(const std::string& attributeName) const = 0;
    virtual bool getAttributeValue(CView* view, const std::string& attributeName,
                                   std::string& stringValue, const IUIDescription* desc) const = 0;
    virtual bool getPossibleListValues(const std::string& attributeName,
                                       ConstStringPtrList& values) const = 0;
    virtual bool getAttributeValueRange(const std::string& attributeName, double& minValue,
                                        double& maxValue) const = 0;
    virtual UTF8StringPtr getDisplayName() const = 0;
};

// Defaults for the optional parts of a view creator.
class ViewCreatorAdapter : public IViewCreator
{
public:
    // Null means this creator builds no views of its own.
    CView* create(const UIAttributes&, const IUIDescription*) const override { return nullptr; }
    // Answers true so that application goes on to the base creators.
    bool apply(CView*, const UIAttributes&, const IUIDescription*) const override { return true; }
    bool getAttributeNames(StringList&) const override { return true; }
    // Leaves every attribute to the base creators.
    AttrType getAttributeType(const std::string&) const override { return kUnknownType; }
    bool getAttributeValue(CView*, const std::string&, std::string&,
                           const IUIDescription*) const override
    {
        return false;
    }
    bool getPossibleListValues(const std::string&, ConstStringPtrList&) const override
    {
        return false;
    }
    bool getAttributeValueRange(const std::string&, double&, double&) const override
    {
        return false;
    }
    // Falls back to the view class name.
    UTF8StringPtr getDisplayName() const override { return getViewName(); }
};

} // namespace VSTGUI
