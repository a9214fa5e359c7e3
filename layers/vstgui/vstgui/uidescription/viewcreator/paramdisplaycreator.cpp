/*
 * Registers CParamDisplay, the base used here for option menus and text labels. apply reads the
 * font and colours through the description, then alignment, inset, precision, antialiasing and
 * three style bits, each only when present and valid, before CControl's creator binds the tag and
 * values. getPossibleListValues answers the three accepted text-alignment words.
 */
#include "../../lib/controls/cparamdisplay.h"
#include "attributereading.h"
#include "builtinviewcreators.h"

namespace VSTGUI
{

namespace
{

class CParamDisplayCreator : public BuiltinViewCreator
{
public:
    CParamDisplayCreator()
        : BuiltinViewCreator("CParamDisplay", "CControl",
                             {{"font", kFontType},
                              {"font-color", kColorType},
                              {"back-color", kColorType},
                              {"frame-color", kColorType},
                              {"text-alignment", kListType},
                              {"text-inset", kPointType},
                              {"value-precision", kIntegerType},
                              {"font-antialias", kBooleanType},
                              {"style-no-frame", kBooleanType},
                              {"style-no-text", kBooleanType},
                              {"style-no-draw", kBooleanType}})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CParamDisplay(CRect(0, 0, 0, 0));
    }

    bool apply(CView* view, const UIAttributes& attributes,
               const IUIDescription* description) const override
    {
        auto display = dynamic_cast<CParamDisplay*>(view);
        if (!display)
            return false;
        // A font name the description does not know gives null, so the display keeps its font.
        if (CFontRef font = readFont(attributes, "font", description))
            display->setFont(font);
        CColor color;
        if (readColor(attributes, "font-color", description, color))
            display->setFontColor(color);
        if (readColor(attributes, "back-color", description, color))
            display->setBackColor(color);
        if (readColor(attributes, "frame-color", description, color))
            display->setFrameColor(color);
        // Any other word, including another case such as "Left", is ignored and the alignment
        // kept.
        if (const std::string* align = attributes.getAttributeValue("text-alignment"))
        {
            if (*align == "left")
                display->setHoriAlign(kLeftText);
            else if (*align == "center")
                display->setHoriAlign(kCenterText);
            else if (*align == "right")
                display->setHoriAlign(kRightText);
        }
        CPoint inset;
        if (attributes.getPointAttribute("text-inset", inset))
            display->setTextInset(inset);
        int32_t precision = 0;
        // Precision is taken only within 0 to 16, so the uint8_t cast cannot wrap: "3" sets 3,
        // while "-1" or "17" is ignored.
        if (attributes.getIntegerAttribute("value-precision", precision) && precision >= 0 &&
            precision <= 16)
            display->setPrecision(static_cast<uint8_t>(precision));
        bool flag = false;
        if (attributes.getBooleanAttribute("font-antialias", flag))
            display->setAntialias(flag);
        applyStyleFlag(*display, attributes, "style-no-frame", kNoFrame);
        applyStyleFlag(*display, attributes, "style-no-text", kNoTextStyle);
        applyStyleFlag(*display, attributes, "style-no-draw", kNoDrawStyle);
        return true;
    }

    bool getPossibleListValues(const std::string& name, ConstStringPtrList& values) const override
    {
        // Static, because values receives pointers to these strings, which must outlive the call.
        static const std::string alignments[] = {"left", "center", "right"};
        if (name != "text-alignment")
            return false;
        for (const std::string& alignment : alignments)
            values.push_back(&alignment);
        return true;
    }

private:
    // Same set-or-clear rule as the knob's: style 4 with flag 1 becomes 5 on true and stays 4 on
    // false.
    static void applyStyleFlag(CParamDisplay& display, const UIAttributes& attributes,
                               const std::string& name, int32_t flag)
    {
        bool state = false;
        if (attributes.getBooleanAttribute(name, state))
            display.setStyle(state ? display.getStyle() | flag : display.getStyle() & ~flag);
    }
};

} // namespace

const IViewCreator& paramDisplayCreator()
{
    static const CParamDisplayCreator creator;
    return creator;
}

} // namespace VSTGUI
