/*
 * Registers COptionMenu on top of CParamDisplay, so after the menu's own two style flags the chain
 * runs CParamDisplay's creator and then CControl's on the same menu.
 */
#include "../../lib/controls/coptionmenu.h"
#include "attributereading.h"
#include "builtinviewcreators.h"

namespace VSTGUI
{

namespace
{

// The official library's option menu attributes; the display's ones come from the
// "CParamDisplay" creator further down the chain.
class COptionMenuCreator : public BuiltinViewCreator
{
public:
    COptionMenuCreator()
        : BuiltinViewCreator(
              "COptionMenu", "CParamDisplay",
              {{"menu-popup-style", kBooleanType}, {"menu-check-style", kBooleanType}})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new COptionMenu(CRect(0, 0, 0, 0), nullptr, -1);
    }

    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription*) const override
    {
        auto menu = dynamic_cast<COptionMenu*>(view);
        if (!menu)
            return false;
        applyStyle(*menu, attributes, "menu-popup-style", COptionMenu::kPopupStyle);
        applyStyle(*menu, attributes, "menu-check-style", COptionMenu::kCheckStyle);
        return true;
    }

private:
    // Sets or clears one style bit and keeps the rest: with style 1 and flag 2, "true" gives 3 and
    // "false" gives 1; an absent or unreadable value changes nothing.
    static void applyStyle(COptionMenu& menu, const UIAttributes& attributes,
                           const std::string& name, int32_t flag)
    {
        bool state = false;
        if (attributes.getBooleanAttribute(name, state))
            menu.setStyle(state ? menu.getStyle() | flag : menu.getStyle() & ~flag);
    }
};

} // namespace

const IViewCreator& optionMenuCreator()
{
    static const COptionMenuCreator creator;
    return creator;
}

} // namespace VSTGUI
