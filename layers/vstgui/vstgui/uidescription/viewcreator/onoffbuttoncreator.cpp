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
        : BuiltinViewCreator(
              "COnOffButton", "CControl",
              {{"on-color", kColorType}, {"off-color", kColorType}, {"frame-color", kColorType}})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new COnOffButton(CRect(0, 0, 0, 0));
    }

    bool apply(CView* view, const UIAttributes& attributes,
               const IUIDescription* description) const override
    {
        auto button = dynamic_cast<COnOffButton*>(view);
        if (!button)
            return false;
        CColor color;
        if (readColor(attributes, "on-color", description, color))
            button->setOnColor(color);
        if (readColor(attributes, "off-color", description, color))
            button->setOffColor(color);
        if (readColor(attributes, "frame-color", description, color))
            button->setFrameColor(color);
        return true;
    }
};

} // namespace

const IViewCreator& onOffButtonCreator()
{
    static const COnOffButtonCreator creator;
    return creator;
}

} // namespace VSTGUI
