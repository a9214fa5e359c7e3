/*
 * Registers itself with the VSTGUI view factory on construction, then builds a FrqView wherever a
 * UI description names "FrequencyView". It applies only the font attribute itself. Size, origin
 * and tag are left to the "CControl" creator that getBaseViewName names.
 */
#include "frqviewcreator.h"

#include "frqview.h"

#include "vstgui/uidescription/iuidescription.h"
#include "vstgui/uidescription/uiattributes.h"
#include "vstgui/uidescription/uiviewfactory.h"

namespace Veldrane::Kelmora
{

using namespace VSTGUI;

namespace
{
constexpr const char* kFontAttribute = "font";
} // namespace

FrqViewCreator::FrqViewCreator()
{
    UIViewFactory::registerViewCreator(*this);
}

// Lives as long as the module; the factory is never asked to forget it.
FrqViewCreator::~FrqViewCreator() = default;

IdStringPtr FrqViewCreator::getViewName() const
{
    return "FrequencyView";
}

IdStringPtr FrqViewCreator::getBaseViewName() const
{
    return "CControl";
}

CView* FrqViewCreator::create(const UIAttributes& /*attributes*/,
                              const IUIDescription* /*description*/) const
{
    // The zero rectangle is replaced afterwards from the description's origin and size attributes.
    return new FrqView(CRect(0, 0, 0, 0));
}

bool FrqViewCreator::apply(CView* view, const UIAttributes& attributes,
                           const IUIDescription* description) const
{
    auto* frqView = dynamic_cast<FrqView*>(view);
    if (!frqView)
        return false;
    const std::string* font = attributes.getAttributeValue(kFontAttribute);
    // The font name is looked up through the description, and setFont ignores a null result, so
    // the view keeps the font it already had.
    if (font && description)
        frqView->setFont(description->getFont(font->c_str()));
    return true;
}

bool FrqViewCreator::getAttributeNames(StringList& attributeNames) const
{
    attributeNames.emplace_back(kFontAttribute);
    return true;
}

IViewCreator::AttrType FrqViewCreator::getAttributeType(const std::string& attributeName) const
{
    return attributeName == kFontAttribute ? kFontType : kUnknownType;
}

UTF8StringPtr FrqViewCreator::getDisplayName() const
{
    return "Frequency View";
}

} // namespace Veldrane::Kelmora
