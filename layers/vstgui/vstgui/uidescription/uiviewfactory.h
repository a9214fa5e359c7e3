#pragma once

#include "iviewcreator.h"
#include "iviewfactory.h"

namespace VSTGUI
{

// Creates views by class name through the registered view creators. Built-in creators for
// CView, CViewContainer, CControl, CKnob, COnOffButton, CParamDisplay and CTextLabel are always
// there; plug-ins register their own during static initialisation.
// Threading: registration and creation on the UI thread (or during module loading).
class UIViewFactory : public IViewFactory
{
public:
    UIViewFactory() = default;
    ~UIViewFactory() noexcept override = default;

    CView* createView(const UIAttributes& attributes,
                      const IUIDescription* description) const override;
    bool applyAttributeValues(CView* view, const UIAttributes& attributes,
                              const IUIDescription* description) const override;
    bool applyCustomViewAttributeValues(CView* customView, IdStringPtr baseViewName,
                                        const UIAttributes& attributes,
                                        const IUIDescription* description) const override;

    // The creator stays registered by its view name for the life of the module; a later
    // creator of the same name replaces it.
    static void registerViewCreator(const IViewCreator& viewCreator);
    static void unregisterViewCreator(const IViewCreator& viewCreator);
    static const IViewCreator* getViewCreator(IdStringPtr viewName);
};

} // namespace VSTGUI
