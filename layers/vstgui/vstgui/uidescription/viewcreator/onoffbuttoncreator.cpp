/*
 * Registers COnOffButton with no attributes of its own; create makes a zero-sized button, and
 * apply only checks the view's class, answering false for other views to stop the chain.
 */
#include "../../lib/controls/cbuttons.h"
#include "attributereading.h"
#include "builtinviewcreators.h"

namespace VSTGUI
{

namespace
{

class COnOffButtonCreator : public BuiltinViewCreator
{
public:
    COnOffButtonCreator()
        : BuiltinViewCreator("COnOffButton", "CControl", {})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new COnOffButton(CRect(0, 0, 0, 0));
    }

    // Its look is the bitmap, which the view's creator applies.
    bool apply(CView* view, const UIAttributes&, const IUIDescription*) const override
    {
        return dynamic_cast<COnOffButton*>(view) != nullptr;
    }
};

} // namespace

const IViewCreator& onOffButtonCreator()
{
    static const COnOffButtonCreator creator;
    return creator;
}

} // namespace VSTGUI
