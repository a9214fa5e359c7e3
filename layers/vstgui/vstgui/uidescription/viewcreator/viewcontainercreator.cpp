/*
 * Registers CViewContainer directly on CView: create makes an empty, zero-sized container, and
 * apply sets its background from a colour the description resolves.
 */
#include "../../lib/cviewcontainer.h"
#include "attributereading.h"
#include "builtinviewcreators.h"

namespace VSTGUI
{

namespace
{

class CViewContainerCreator : public BuiltinViewCreator
{
public:
    CViewContainerCreator()
        : BuiltinViewCreator("CViewContainer", "CView", {{"background-color", kColorType}})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CViewContainer(CRect(0, 0, 0, 0));
    }

    bool apply(CView* view, const UIAttributes& attributes,
               const IUIDescription* description) const override
    {
        // asViewContainer rather than a cast, so a view of any class that answers as a container
        // takes the background; other views answer false and stop the chain.
        auto container = view ? view->asViewContainer() : nullptr;
        if (!container)
            return false;
        CColor color;
        if (readColor(attributes, "background-color", description, color))
            container->setBackgroundColor(color);
        return true;
    }
};

} // namespace

const IViewCreator& viewContainerCreator()
{
    static const CViewContainerCreator creator;
    return creator;
}

} // namespace VSTGUI
