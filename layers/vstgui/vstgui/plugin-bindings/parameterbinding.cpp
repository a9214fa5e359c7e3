/*
 * Ties one edit-controller parameter to the controls that show it. The constructor makes the
 * binding a dependent of the parameter, so a change of the parameter calls update(), which only
 * sets the pending flag. applyValue() later copies the controller's current normalized value into
 * every listed control. Edits of a control travel the other way through beginEdit, performEdit and
 * endEdit. The binding holds one reference on each control it lists and drops it on removal or
 * destruction.
 */
#include "parameterbinding.h"
#include "../lib/controls/coptionmenu.h"
#include "../lib/controls/cparamdisplay.h"
#include "../lib/controls/ctextlabel.h"
#include "base/source/fstring.h"
#include <algorithm>

namespace VSTGUI
{

using namespace Steinberg;

ParameterBinding::ParameterBinding(Vst::EditController* controller, Vst::Parameter* parameter)
    : controller(controller), parameter(parameter)
{
    parameter->addDependent(this);
}

ParameterBinding::~ParameterBinding()
{
    // Leaving the parameter's dependents first means no update() can reach the binding while it is
    // being torn down.
    parameter->removeDependent(this);
    for (CControl* control : controls)
        control->forget();
}

Vst::ParamID ParameterBinding::getParameterID() const
{
    return parameter->getInfo().id;
}

void ParameterBinding::addControl(CControl* control)
{
    // A control already listed is skipped, so each listed control carries exactly one reference
    // from this binding.
    if (!control || hasControl(control))
        return;
    control->remember();
    controls.push_back(control);
    // A menu bound to a list parameter lists its values, one entry per step.
    if (auto menu = dynamic_cast<COptionMenu*>(control); menu && parameter->getInfo().stepCount > 0)
    {
        const int32 steps = parameter->getInfo().stepCount;
        menu->removeAllEntry();
        // A parameter with stepCount steps has stepCount + 1 values, so the loop includes steps.
        // For stepCount 2, the entries are the texts for 0, 0.5 and 1.
        for (int32 step = 0; step <= steps; ++step)
        {
            Vst::String128 text{};
            controller->getParamStringByValue(getParameterID(), double(step) / steps, text);
            String converted(text);
            converted.toMultiByte(kCP_Utf8);
            menu->addEntry(converted.text8() ? converted.text8() : "");
        }
    }
    // The normalized default is mapped into the control's own range. With min 0, range 10 and
    // default 0.25, the control's default becomes 2.5.
    control->setDefaultValue(static_cast<float>(
        control->getMin() + parameter->getInfo().defaultNormalizedValue * control->getRange()));
    // A display shows the parameter's own text for its value.
    if (auto display = dynamic_cast<CParamDisplay*>(control);
        display && !dynamic_cast<CTextLabel*>(control))
    {
        // The lambda keeps its own reference to the controller and a copy of the id. Its text
        // function therefore does not depend on this binding staying alive.
        IPtr<Vst::EditController> owner = controller;
        const Vst::ParamID id = getParameterID();
        display->setValueToStringFunction2(
            [owner, id](float value, std::string& result, CParamDisplay* view)
            {
                Vst::String128 text{};
                // The display's value is mapped back to normalized. With min -12, range 24 and
                // value 0, the result is 0.5. A zero range gives 0 and avoids a division by zero.
                const double normalized =
                    view->getRange() != 0.f ? (value - view->getMin()) / view->getRange() : 0.;
                if (owner->getParamStringByValue(id, normalized, text) != kResultOk)
                    return false;
                String converted(text);
                converted.toMultiByte(kCP_Utf8);
                result = converted.text8() ? converted.text8() : "";
                return true;
            });
    }
    // The new control starts at the parameter's current value, not at its own.
    showValue(*control, controller->getParamNormalized(getParameterID()));
}

bool ParameterBinding::removeControl(CControl* control)
{
    auto it = std::find(controls.begin(), controls.end(), control);
    // An unknown control leaves the list and all references untouched.
    if (it == controls.end())
        return false;
    controls.erase(it);
    control->forget();
    return true;
}

bool ParameterBinding::hasControl(CControl* control) const
{
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

void ParameterBinding::beginEdit()
{
    controller->beginEdit(getParameterID());
}

void ParameterBinding::performEdit(Vst::ParamValue value)
{
    const Vst::ParamID id = getParameterID();
    // The controller may change or reject the value. The host is told only of an accepted value,
    // and it gets the value read back from the controller rather than the requested one.
    if (controller->setParamNormalized(id, value) == kResultOk)
        controller->performEdit(id, controller->getParamNormalized(id));
}

void ParameterBinding::endEdit()
{
    controller->endEdit(getParameterID());
}

void ParameterBinding::applyValue()
{
    // The flag is cleared before the value is read, so a change reported during the loop marks the
    // binding again.
    pending = false;
    const Vst::ParamValue value = controller->getParamNormalized(getParameterID());
    for (CControl* control : controls)
        showValue(*control, value);
}

void ParameterBinding::showValue(CControl& control, Vst::ParamValue value)
{
    const float before = control.getValue();
    control.setValueNormalized(static_cast<float>(value));
    // A display's text can change with the value even where the control's value does not.
    if (control.getValue() == before && dynamic_cast<CParamDisplay*>(&control))
        control.invalid();
}

void PLUGIN_API ParameterBinding::update(FUnknown*, int32 message)
{
    // Only kChanged marks the binding. Nothing is drawn here; controls are updated when
    // applyValue() runs.
    if (message == IDependent::kChanged)
        pending = true;
}

} // namespace VSTGUI
