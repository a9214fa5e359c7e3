#pragma once

#include "../lib/controls/icontrollistener.h"

namespace VSTGUI
{

// A controller of a part of a UI description: it may create or replace the views built in its
// scope, names their control listeners and may hand out sub-controllers for inner scopes.
// Threading: UI thread only.
class IController : public IControlListener
{
public:
    virtual int32_t getTagForName(UTF8StringPtr, int32_t registeredTag) const
    {
        return registeredTag;
    }
    virtual IControlListener* getControlListener(UTF8StringPtr) { return this; }
    virtual CView* createView(const UIAttributes&, const IUIDescription*) { return nullptr; }
    virtual CView* verifyView(CView* view, const UIAttributes&, const IUIDescription*)
    {
        return view;
    }
    virtual IController* createSubController(UTF8StringPtr, const IUIDescription*)
    {
        return nullptr;
    }
};

} // namespace VSTGUI
