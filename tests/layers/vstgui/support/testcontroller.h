#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "vstgui/plugin-bindings/vst3editor.h"
#include <functional>
#include <string>
#include <vector>

namespace VSTGUI::Test
{

// One call that the host's component handler received.
struct HostCall
{
    enum Kind
    {
        kBegin,
        kPerform,
        kEnd,
    };
    Kind kind;
    Steinberg::Vst::ParamID id;
    Steinberg::Vst::ParamValue value;

    bool operator==(const HostCall&) const = default;
};

// Records what an edit controller forwards to the host.
class RecordingComponentHandler : public Steinberg::Vst::IComponentHandler
{
public:
    std::vector<HostCall> calls;

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override
    {
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// A small edit controller and editor delegate: parameters Low (102), Mid (103), Gain (110,
// default 0.5) and On (1000, a switch). It records the delegate calls in order and hands out
// sub-controllers made by a factory the test sets.
class TestController : public Steinberg::Vst::EditController, public VST3EditorDelegate
{
public:
    static constexpr Steinberg::Vst::ParamID kLow = 102;
    static constexpr Steinberg::Vst::ParamID kMid = 103;
    static constexpr Steinberg::Vst::ParamID kGain = 110;
    static constexpr Steinberg::Vst::ParamID kOn = 1000;

    TestController();

    IController* createSubController(UTF8StringPtr name, const IUIDescription* description,
                                     VST3Editor* editor) override;
    void didOpen(VST3Editor* editor) override;
    void willClose(VST3Editor* editor) override;

    // A parameter whose setParamNormalized the controller refuses.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override;

    std::function<IController*(const std::string& name)> subControllerFactory;
    std::vector<std::string> events;
    Steinberg::Vst::ParamID refusedParameter{0};
    RecordingComponentHandler handler;
};

} // namespace VSTGUI::Test
