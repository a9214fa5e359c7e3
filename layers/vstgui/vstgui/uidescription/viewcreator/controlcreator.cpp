/*
 * Registers the CControl class, the base that every shown control creator reaches: apply reads the
 * value range, the default value and the wheel step, then binds the control's tag and listener.
 * Each creator for a control class reaches this one through the chain of base names.
 */
#include "../../lib/controls/ccontrol.h"
#include "attributereading.h"
#include "builtinviewcreators.h"

namespace VSTGUI
{

namespace
{

class CControlCreator : public BuiltinViewCreator
{
public:
    CControlCreator()
        : BuiltinViewCreator("CControl", "CView",
                             {{"control-tag", kTagType},
                              {"min-value", kFloatType},
                              {"max-value", kFloatType},
                              {"default-value", kFloatType},
                              {"wheel-inc-value", kFloatType}})
    {
    }

    bool apply(CView* view, const UIAttributes& attributes,
               const IUIDescription* description) const override
    {
        auto control = dynamic_cast<CControl*>(view);
        if (!control)
            return false;
        // Values are read as double and narrowed to float for CControl's setters; an absent or
        // unreadable attribute leaves the control's current value.
        double number = 0.;
        if (attributes.getDoubleAttribute("min-value", number))
            control->setMin(static_cast<float>(number));
        if (attributes.getDoubleAttribute("max-value", number))
            control->setMax(static_cast<float>(number));
        if (attributes.getDoubleAttribute("default-value", number))
            control->setDefaultValue(static_cast<float>(number));
        if (attributes.getDoubleAttribute("wheel-inc-value", number))
            control->setWheelInc(static_cast<float>(number));
        applyControlTag(*control, attributes, description);
        return true;
    }

private:
    // A named tag of the description, or else a plain number, binds the control; the listener
    // comes from the controller of the current scope.
    static void applyControlTag(CControl& control, const UIAttributes& attributes,
                                const IUIDescription* description)
    {
        const std::string* name = attributes.getAttributeValue("control-tag");
        if (!name || !description)
            return;
        // An empty control-tag unbinds the control: no listener and tag -1, the same tag the knob
        // and option menu creators pass at construction.
        if (name->empty())
        {
            control.setListener(nullptr);
            control.setTag(-1);
            return;
        }
        int32_t tag = description->getTagForName(name->c_str());
        // -1 from getTagForName means the name is unknown, so a numeric string such as "42"
        // becomes the tag itself and any other unknown text leaves the control as it was; a named
        // tag whose value is -1 also goes to the number parse.
        if (tag == -1 && !UIAttributes::stringToInteger(*name, tag))
            return;
        // The listener is looked up with the same string, whether it was a tag name or a plain
        // number.
        control.setListener(description->getControlListener(name->c_str()));
        control.setTag(tag);
    }
};

} // namespace

const IViewCreator& controlCreator()
{
    static const CControlCreator creator;
    return creator;
}

} // namespace VSTGUI
