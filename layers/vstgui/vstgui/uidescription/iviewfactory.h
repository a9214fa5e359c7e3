#pragma once

#include "../lib/vstguifwd.h"

namespace VSTGUI
{

// Builds views from element attributes. Threading: UI thread only.
class IViewFactory
{
public:
    virtual ~IViewFactory() noexcept = default;

    // Creates the view that the "class" attribute names, with all its attributes applied.
    virtual CView* createView(const UIAttributes& attributes,
                              const IUIDescription* description) const = 0;
    // Applies the attributes of the "class" attribute's creator chain to an existing view.
    virtual bool applyAttributeValues(CView* view, const UIAttributes& attributes,
                                      const IUIDescription* description) const = 0;
    // The same, starting at the creator named baseViewName.
    virtual bool applyCustomViewAttributeValues(CView* customView, IdStringPtr baseViewName,
                                                const UIAttributes& attributes,
                                                const IUIDescription* description) const = 0;
};

} // namespace VSTGUI
