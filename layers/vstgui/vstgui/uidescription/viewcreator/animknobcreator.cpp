/*
 * Registers the CAnimKnob class: create makes a zero-sized knob, and apply sets its bitmap-strip
 * settings and then the angles and range that every knob shares. The tag, value range and listener
 * are left to CControl's creator, which comes next in the chain.
 */
#include "../../lib/controls/cknob.h"
#include "attributereading.h"
#include "builtinviewcreators.h"

namespace VSTGUI
{

namespace
{

class CAnimKnobCreator : public BuiltinViewCreator
{
public:
    CAnimKnobCreator()
        : BuiltinViewCreator("CAnimKnob", "CControl",
                             {{"angle-start", kFloatType},
                              {"angle-range", kFloatType},
                              {"knob-range", kFloatType},
                              {"zoom-factor", kFloatType},
                              {"inverse-bitmap", kBooleanType},
                              {"height-of-one-image", kIntegerType},
                              {"sub-pixmaps", kIntegerType}})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CAnimKnob(CRect(0, 0, 0, 0));
    }

    // Runs before the view's creator sets the size and the bitmap; a frame height left at 0
    // becomes the view's height when the bitmap arrives.
    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription*) const override
    {
        // Answering false for a view of another class stops the chain, so CControl's creator does
        // not run on it either.
        auto knob = dynamic_cast<CAnimKnob*>(view);
        if (!knob)
            return false;
        bool inverse = false;
        if (attributes.getBooleanAttribute("inverse-bitmap", inverse))
            knob->setInverseBitmap(inverse);
        int32_t number = 0;
        // Without the attribute the knob is switched to computing the frame height itself, rather
        // than left with its current value.
        if (attributes.getIntegerAttribute("height-of-one-image", number))
            knob->setHeightOfOneImage(number);
        else
            knob->autoComputeHeightOfOneImage();
        if (attributes.getIntegerAttribute("sub-pixmaps", number))
            knob->setNumSubPixmaps(number);
        applyKnobBaseAttributes(*knob, attributes);
        return true;
    }
};

} // namespace

const IViewCreator& animKnobCreator()
{
    static const CAnimKnobCreator creator;
    return creator;
}

} // namespace VSTGUI
