#pragma once

#include "../lib/controls/ccontrol.h"
#include "base/source/fobject.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include <vector>

namespace VSTGUI
{

// One parameter of the edit controller and the controls that show it. Edits of the controls go
// to the controller in the order hosts expect; value changes of the parameter from elsewhere
// (host automation, a restored state) arrive through the SDK's update handler and are kept
// pending until the editor applies them to the controls.
// Threading: UI thread only; the update handler calls update() synchronously on that thread.
class ParameterBinding : public Steinberg::FObject
{
public:
    ParameterBinding(Steinberg::Vst::EditController* controller,
                     Steinberg::Vst::Parameter* parameter);
    ~ParameterBinding() override;
    ParameterBinding(const ParameterBinding&) = delete;
    ParameterBinding& operator=(const ParameterBinding&) = delete;

    Steinberg::Vst::ParamID getParameterID() const;
    // The control takes the parameter's range, default and value; the binding holds a reference.
    void addControl(CControl* control);
    bool removeControl(CControl* control);
    bool hasControl(CControl* control) const;

    void beginEdit();
    // setParamNormalized, then performEdit with the stored value only if that was accepted.
    void performEdit(Steinberg::Vst::ParamValue value);
    void endEdit();

    bool isPending() const { return pending; }
    // Shows the parameter's current value on every control.
    void applyValue();

    void PLUGIN_API update(Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;

private:
    void showValue(CControl& control, Steinberg::Vst::ParamValue value);

    Steinberg::IPtr<Steinberg::Vst::EditController> controller;
    Steinberg::IPtr<Steinberg::Vst::Parameter> parameter;
    std::vector<CControl*> controls;
    bool pending{false};
};

} // namespace VSTGUI
