/*
 * Builds and configures plain CView objects from description attributes. The constructor declares
 * the accepted attribute names and their types; create makes an empty view, and apply then sets
 * its geometry and flags from whichever attributes are present. viewCreator hands out one shared
 * creator instance.
 */
#include "../../lib/cview.h"
#include "attributereading.h"
#include "builtinviewcreators.h"

namespace VSTGUI
{

namespace
{

class CViewCreator : public BuiltinViewCreator
{
public:
    CViewCreator()
        : BuiltinViewCreator("CView", nullptr,
                             {{"origin", kPointType},
                              {"size", kPointType},
                              {"transparent", kBooleanType},
                              {"mouse-enabled", kBooleanType},
                              {"visible", kBooleanType},
                              {"opacity", kFloatType}})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        // The view starts with a zero rectangle, so its position and size come only from apply.
        return new CView(CRect(0, 0, 0, 0));
    }

    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription*) const override
    {
        if (!view)
            return false;
        // Starting from the current geometry lets a missing origin or size keep its existing
        // value.
        CPoint origin = view->getViewSize().getTopLeft();
        CPoint size = view->getViewSize().getSize();
        const bool hasOrigin = attributes.getPointAttribute("origin", origin);
        CPoint newSize;
        // A negative component rejects the whole size: (-1, 20) is ignored and the current size is
        // kept.
        const bool hasSize =
            attributes.getPointAttribute("size", newSize) && newSize.x >= 0. && newSize.y >= 0.;
        if (hasSize)
            size = newSize;
        if (hasOrigin || hasSize)
        {
            // The view rectangle and the mouseable area always get the same rectangle, and only
            // when origin or size was given.
            view->setViewSize(CRect(origin, size));
            view->setMouseableArea(CRect(origin, size));
        }
        // The flag is reused, and each setter runs only when its attribute is present.
        bool flag = false;
        if (attributes.getBooleanAttribute("transparent", flag))
            view->setTransparency(flag);
        if (attributes.getBooleanAttribute("mouse-enabled", flag))
            view->setMouseEnabled(flag);
        if (attributes.getBooleanAttribute("visible", flag))
            view->setVisible(flag);
        double opacity = 1.;
        if (attributes.getDoubleAttribute("opacity", opacity))
            view->setAlphaValue(static_cast<float>(opacity));
        return true;
    }
};

} // namespace

const IViewCreator& viewCreator()
{
    // A function-local static is built on the first call and shared by every later caller.
    static const CViewCreator creator;
    return creator;
}

} // namespace VSTGUI
