/*
 * Registers CKnob and provides the knob-base reader that CAnimKnob's creator shares. The knob's
 * apply sets the shared angles and range, the handle and corona geometry, three colours from the
 * description and three draw-style bits, each only when its attribute is present. CControl's
 * creator, next in the chain, then binds the values and the tag.
 */
#include "../../lib/controls/cknob.h"
#include "attributereading.h"
#include "builtinviewcreators.h"

namespace VSTGUI
{

// Each of the four values is optional and is narrowed from double to float; an absent attribute
// keeps the knob's setting.
void applyKnobBaseAttributes(CKnobBase& knob, const UIAttributes& attributes)
{
    double number = 0.;
    if (attributes.getDoubleAttribute("angle-start", number))
        knob.setStartAngle(static_cast<float>(number));
    if (attributes.getDoubleAttribute("angle-range", number))
        knob.setRangeAngle(static_cast<float>(number));
    if (attributes.getDoubleAttribute("knob-range", number))
        knob.setKnobRange(static_cast<float>(number));
    if (attributes.getDoubleAttribute("zoom-factor", number))
        knob.setZoomFactor(static_cast<float>(number));
}

namespace
{

class CKnobCreator : public BuiltinViewCreator
{
public:
    CKnobCreator()
        : BuiltinViewCreator("CKnob", "CControl",
                             {{"angle-start", kFloatType},
                              {"angle-range", kFloatType},
                              {"knob-range", kFloatType},
                              {"zoom-factor", kFloatType},
                              {"handle-color", kColorType},
                              {"handle-shadow-color", kColorType},
                              {"corona-color", kColorType},
                              {"handle-line-width", kFloatType},
                              {"corona-inset", kFloatType},
                              {"corona-drawing", kBooleanType},
                              {"circle-drawing", kBooleanType},
                              {"skip-handle-drawing", kBooleanType}})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        // Zero size, no listener and tag -1; CControl's creator binds tag and listener later in
        // the chain.
        return new CKnob(CRect(0, 0, 0, 0), nullptr, -1);
    }

    bool apply(CView* view, const UIAttributes& attributes,
               const IUIDescription* description) const override
    {
        auto knob = dynamic_cast<CKnob*>(view);
        if (!knob)
            return false;
        applyKnobBaseAttributes(*knob, attributes);
        double number = 0.;
        // Negative widths and insets are ignored, so "-1" keeps the current value while "0" is
        // taken.
        if (attributes.getDoubleAttribute("handle-line-width", number) && number >= 0.)
            knob->setHandleLineWidth(number);
        if (attributes.getDoubleAttribute("corona-inset", number) && number >= 0.)
            knob->setCoronaInset(number);
        CColor color;
        if (readColor(attributes, "handle-color", description, color))
            knob->setColorHandle(color);
        if (readColor(attributes, "handle-shadow-color", description, color))
            knob->setColorShadowHandle(color);
        if (readColor(attributes, "corona-color", description, color))
            knob->setCoronaColor(color);
        applyStyleFlag(*knob, attributes, "corona-drawing", CKnob::kCoronaDrawing);
        applyStyleFlag(*knob, attributes, "circle-drawing", CKnob::kHandleCircleDrawing);
        applyStyleFlag(*knob, attributes, "skip-handle-drawing", CKnob::kSkipHandleDrawing);
        return true;
    }

private:
    // A true value ORs the flag into the current draw style and false clears it, so the other bits
    // survive: with style 5 and flag 2, true gives 7 and false gives 5.
    static void applyStyleFlag(CKnob& knob, const UIAttributes& attributes, const std::string& name,
                               int32_t flag)
    {
        bool state = false;
        if (attributes.getBooleanAttribute(name, state))
            knob.setDrawStyle(state ? knob.getDrawStyle() | flag : knob.getDrawStyle() & ~flag);
    }
};

} // namespace

const IViewCreator& knobCreator()
{
    static const CKnobCreator creator;
    return creator;
}

} // namespace VSTGUI
