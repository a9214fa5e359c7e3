#pragma once

#include "../../lib/ccolor.h"
#include "../iuidescription.h"
#include "../iviewcreator.h"
#include "../uiattributes.h"
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace VSTGUI
{

// Readers for attribute values that need the description (colours, fonts). Each answers false
// when the attribute is missing or its value is unknown, so that the view keeps its setting.
bool readColor(const UIAttributes& attributes, const std::string& name,
               const IUIDescription* description, CColor& color);
CFontRef readFont(const UIAttributes& attributes, const std::string& name,
                  const IUIDescription* description);

// A creator of this library: it lists its attributes with their types. Threading: UI thread only;
// the instances are immutable after construction.
class BuiltinViewCreator : public ViewCreatorAdapter
{
public:
    BuiltinViewCreator(IdStringPtr viewName, IdStringPtr baseViewName,
                       std::initializer_list<std::pair<std::string, AttrType>> attributes)
        : viewName(viewName), baseViewName(baseViewName), attributes(attributes)
    {
    }

    IdStringPtr getViewName() const override { return viewName; }
    IdStringPtr getBaseViewName() const override { return baseViewName; }
    bool getAttributeNames(StringList& names) const override
    {
        for (const auto& attribute : attributes)
            names.push_back(attribute.first);
        return true;
    }
    AttrType getAttributeType(const std::string& name) const override
    {
        for (const auto& attribute : attributes)
            if (attribute.first == name)
                return attribute.second;
        return kUnknownType;
    }

private:
    IdStringPtr viewName;
    IdStringPtr baseViewName;
    std::vector<std::pair<std::string, AttrType>> attributes;
};

} // namespace VSTGUI
