/*
 * Implements a component handler that records each begin, perform and end edit in order, and an
 * edit controller with four parameters that logs its editor-delegate calls to events and can
 * refuse one chosen parameter.
 */
#include "testcontroller.h"

namespace VSTGUI::Test
{

using namespace Steinberg;

tresult PLUGIN_API RecordingComponentHandler::beginEdit(Vst::ParamID id)
{
    // Begin and end carry no value; 0 fills the field so that whole HostCall records can be
    // compared.
    calls.push_back({HostCall::kBegin, id, 0.});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    calls.push_back({HostCall::kPerform, id, value});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::endEdit(Vst::ParamID id)
{
    calls.push_back({HostCall::kEnd, id, 0.});
    return kResultOk;
}

// Answers FUnknown and IComponentHandler with the same pointer; for any other interface obj is
// cleared.
tresult PLUGIN_API RecordingComponentHandler::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, Vst::IComponentHandler)
    QUERY_INTERFACE(iid, obj, Vst::IComponentHandler::iid, Vst::IComponentHandler)
    *obj = nullptr;
    return kNoInterface;
}

TestController::TestController()
{
    // A step count of 0 makes Low, Mid and Gain continuous, while On has one step, a switch that
    // defaults to 1.
    parameters.addParameter(STR16("Low"), nullptr, 0, 0.25, Vst::ParameterInfo::kCanAutomate, kLow);
    parameters.addParameter(STR16("Mid"), nullptr, 0, 0.5, Vst::ParameterInfo::kCanAutomate, kMid);
    parameters.addParameter(STR16("Gain"), STR16("dB"), 0, 0.5, Vst::ParameterInfo::kCanAutomate,
                            kGain);
    parameters.addParameter(STR16("On"), nullptr, 1, 1., Vst::ParameterInfo::kCanAutomate, kOn);
    // The handler is a member whose addRef and release do nothing, so it lives exactly as long as
    // the controller.
    setComponentHandler(&handler);
}

IController* TestController::createSubController(UTF8StringPtr name, const IUIDescription*,
                                                 VST3Editor*)
{
    events.push_back(std::string("createSubController ") + (name ? name : ""));
    // A null name is logged and passed on as an empty string; with no factory set, no
    // sub-controller is made.
    return subControllerFactory ? subControllerFactory(name ? name : "") : nullptr;
}

void TestController::didOpen(VST3Editor*)
{
    events.push_back("didOpen");
}

void TestController::willClose(VST3Editor*)
{
    events.push_back("willClose");
}

tresult PLUGIN_API TestController::setParamNormalized(Vst::ParamID tag, Vst::ParamValue value)
{
    // refusedParameter starts at 0, which none of the four parameters uses, so nothing is refused
    // until a test sets it.
    if (tag == refusedParameter)
        return kResultFalse;
    return EditController::setParamNormalized(tag, value);
}

} // namespace VSTGUI::Test
