#include "frqviewcreator.h"

#include "frqview.h"

#include "vstgui/uidescription/uiviewfactory.h"

namespace Veldrane::Kelmora
{

using namespace VSTGUI;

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
    return new FrqView(CRect(0, 0, 0, 0));
}

bool FrqViewCreator::apply(CView* view, const UIAttributes& /*attributes*/,
                           const IUIDescription* /*description*/) const
{
    return dynamic_cast<FrqView*>(view) != nullptr;
}

bool FrqViewCreator::getAttributeNames(StringList& /*attributeNames*/) const
{
    return true;
}

IViewCreator::AttrType FrqViewCreator::getAttributeType(const std::string& /*attributeName*/) const
{
    return kUnknownType;
}

UTF8StringPtr FrqViewCreator::getDisplayName() const
{
    return "Frequency View";
}

} // namespace Veldrane::Kelmora
