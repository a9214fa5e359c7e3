/*
 * Resolves colour and font attributes through the description's named resources; a missing
 * attribute or a null description gives false or null without asking the description.
 */
#include "attributereading.h"

namespace VSTGUI
{

bool readColor(const UIAttributes& attributes, const std::string& name,
               const IUIDescription* description, CColor& color)
{
    const std::string* value = attributes.getAttributeValue(name);
    return value && description && description->getColor(value->c_str(), color);
}

CFontRef readFont(const UIAttributes& attributes, const std::string& name,
                  const IUIDescription* description)
{
    const std::string* value = attributes.getAttributeValue(name);
    return value && description ? description->getFont(value->c_str()) : nullptr;
}

} // namespace VSTGUI
