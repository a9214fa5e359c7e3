#pragma once

#include "core/connectionproxy.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vst3host
{

class Module;

// One plug-in as a host holds it: the processor and its controller, both initialized with the
// host's context, connected through proxies, and the controller following the processor's
// state. Destruction disconnects, terminates and releases both.
// Threads: everything here runs on the host's UI thread; only AudioSession::process may run
// elsewhere.
class PluginInstance
{
public:
    using MessageObserver = ConnectionProxy::Observer;

    // The module's first audio effect class. Throws HostError.
    static std::unique_ptr<PluginInstance> create(const Module& module,
                                                  MessageObserver observer = {});
    static std::unique_ptr<PluginInstance> create(const Module& module,
                                                  const Steinberg::FUID& processorClass,
                                                  MessageObserver observer = {});
    // From a factory the program holds itself, e.g. a plug-in linked in rather than loaded.
    static std::unique_ptr<PluginInstance> create(Steinberg::IPluginFactory& factory,
                                                  const Steinberg::FUID& processorClass,
                                                  MessageObserver observer = {});
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    Steinberg::Vst::IComponent& component() const { return *componentPart; }
    Steinberg::Vst::IAudioProcessor& processor() const { return *processorPart; }
    // Null when the plug-in has no controller.
    Steinberg::Vst::IEditController* controller() const { return controllerPart; }
    const Steinberg::FUID& processorClassId() const { return classId; }

    // The processor's state, as getState writes it.
    std::vector<char> componentState() const;
    // setState on the processor and setComponentState on the controller; throws HostError
    // naming `origin` when either answers anything but kResultOk.
    void restoreComponentState(std::span<const char> state, const std::string& origin);
    // The controller's own state, for a controller that keeps one: kNotImplemented says it
    // keeps none. Throws HostError naming `origin` when it refuses.
    void restoreControllerState(std::span<const char> state, const std::string& origin);

private:
    PluginInstance(Steinberg::IPluginFactory& factory, const Steinberg::FUID& processorClass,
                   MessageObserver observer);
    void createController(Steinberg::IPluginFactory& factory);
    void connectParts(MessageObserver observer);
    void handStateToController();
    void teardown();

    Steinberg::FUID classId;
    // The SDK's host application is not reference counted: the instance owns it outright.
    std::unique_ptr<Steinberg::Vst::HostApplication> hostContext;
    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPart;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPart;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPart;
    bool controllerIsComponent = false;
    Steinberg::IPtr<ConnectionProxy> toController;
    Steinberg::IPtr<ConnectionProxy> toComponent;
};

} // namespace vst3host
