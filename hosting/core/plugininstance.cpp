/*
 * Builds one plug-in from a factory. The processor component is created and initialized with a
 * host context that the instance owns. Its controller is then either the same object or a separate
 * class, created and initialized alongside it. Separate parts are joined through two connection
 * proxies, and the controller receives the processor's current state. Any failure after the
 * component initializes runs teardown, which disconnects, terminates and releases in reverse order
 * of creation. The constructor therefore either yields a whole instance or leaves nothing
 * initialized, and state restores keep the controller in step with the processor.
 */
#include "core/plugininstance.h"

#include "core/hosterror.h"
#include "core/module.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstring>

namespace vst3host
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

FUID firstAudioEffectClass(IPluginFactory& factory, const Module& module)
{
    // Classes are scanned in factory order and the first audio effect found is used. Entries whose
    // info cannot be read are skipped.
    for (int32 i = 0; i < factory.countClasses(); ++i)
    {
        PClassInfo info;
        // The comparison is bounded by the size of the fixed category field, so it stays inside
        // that field.
        if (factory.getClassInfo(i, &info) == kResultOk &&
            std::strncmp(info.category, kVstAudioEffectClass, PClassInfo::kCategorySize) == 0)
            return FUID::fromTUID(info.cid);
    }
    throw HostError(quoted(module.bundlePath()) + ": the module has no audio effect class");
}

template <typename Interface> IPtr<Interface> createObject(IPluginFactory& factory, const FUID& cid)
{
    void* object = nullptr;
    // A null object that comes with kResultOk is also treated as failure, so callers only need to
    // test for null.
    if (factory.createInstance(cid, Interface::iid, &object) != kResultOk || !object)
        return nullptr;
    // owned adopts the reference that createInstance handed out.
    return owned(static_cast<Interface*>(object));
}

} // namespace

std::unique_ptr<PluginInstance> PluginInstance::create(const Module& module,
                                                       MessageObserver observer)
{
    return create(module, firstAudioEffectClass(module.factory(), module), std::move(observer));
}

std::unique_ptr<PluginInstance>
PluginInstance::create(const Module& module, const FUID& processorClass, MessageObserver observer)
{
    return create(module.factory(), processorClass, std::move(observer));
}

std::unique_ptr<PluginInstance> PluginInstance::create(IPluginFactory& factory,
                                                       const FUID& processorClass,
                                                       MessageObserver observer)
{
    return std::unique_ptr<PluginInstance>(
        new PluginInstance(factory, processorClass, std::move(observer)));
}

PluginInstance::PluginInstance(IPluginFactory& factory, const FUID& processorClass,
                               MessageObserver observer)
    : classId(processorClass), hostContext(std::make_unique<HostApplication>())
{
    componentPart = createObject<IComponent>(factory, processorClass);
    if (!componentPart)
        throw HostError("the plug-in's processor class cannot be created");
    if (componentPart->initialize(hostContext.get()) != kResultOk)
    {
        componentPart = nullptr; // a failed initialize is not followed by terminate
        throw HostError("the plug-in's processor refused to initialize");
    }
    // The processor interface is queried from the component object itself, so componentPart and
    // processorPart refer to one plug-in object.
    processorPart = FUnknownPtr<IAudioProcessor>(componentPart);
    if (!processorPart)
    {
        // Initialize succeeded here, so terminate is owed before the component is dropped.
        componentPart->terminate();
        componentPart = nullptr;
        throw HostError("the plug-in's processor class is not an audio processor");
    }
    // From here on teardown covers every failure. It terminates whatever is initialized at the
    // moment of the throw and skips parts that were never created.
    try
    {
        createController(factory);
        connectParts(std::move(observer));
        handStateToController();
    }
    catch (...)
    {
        teardown();
        throw;
    }
}

// A plug-in may implement both sides in one object, or name a separate controller class.
void PluginInstance::createController(IPluginFactory& factory)
{
    // A component that also implements IEditController serves as its own controller. It is not
    // initialized a second time, and the flag keeps teardown from terminating it twice.
    if (FUnknownPtr<IEditController> single(componentPart); single)
    {
        controllerPart = single;
        controllerIsComponent = true;
        return;
    }
    TUID controllerClass;
    // With no controller class id there is no controller: controllerPart stays null, and
    // controller() reports null.
    if (componentPart->getControllerClassId(controllerClass) != kResultOk)
        return;
    controllerPart = createObject<IEditController>(factory, FUID::fromTUID(controllerClass));
    if (!controllerPart)
        throw HostError("the plug-in's controller class cannot be created");
    if (controllerPart->initialize(hostContext.get()) != kResultOk)
    {
        // The controller is dropped without terminate, following the same rule as a failed
        // component initialize, so teardown then sees no controller.
        controllerPart = nullptr;
        throw HostError("the plug-in's controller refused to initialize");
    }
}

void PluginInstance::connectParts(MessageObserver observer)
{
    // Only separate objects are connected; a single combined object is never connected to itself.
    if (!controllerPart || controllerIsComponent)
        return;
    FUnknownPtr<IConnectionPoint> componentPoint(componentPart);
    FUnknownPtr<IConnectionPoint> controllerPoint(controllerPart);
    if (!componentPoint || !controllerPoint)
        return;
    // Each proxy wraps one side's connection point and is then connected to the other side's
    // point. Both proxies receive a copy of the observer.
    toController = owned(new ConnectionProxy(componentPoint, observer));
    toComponent = owned(new ConnectionProxy(controllerPoint, observer));
    toController->connect(controllerPoint);
    toComponent->connect(componentPoint);
}

void PluginInstance::handStateToController()
{
    if (!controllerPart || controllerIsComponent)
        return;
    // A failed getState leaves the controller with its own initial state instead of failing
    // construction.
    MemoryStream stream;
    if (componentPart->getState(&stream) != kResultOk)
        return;
    // The stream is rewound because getState left its position at the end of the bytes it wrote.
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    controllerPart->setComponentState(&stream);
}

std::vector<char> PluginInstance::componentState() const
{
    MemoryStream stream;
    if (componentPart->getState(&stream) != kResultOk)
        throw HostError("the plug-in did not give its state");
    // Copies the stream's whole buffer from its start, whatever the current position is.
    return std::vector<char>(stream.getData(), stream.getData() + stream.getSize());
}

namespace
{

// Reads only: the SDK's memory stream takes a mutable pointer but does not write through it
// unless written to.
MemoryStream readingStream(std::span<const char> bytes)
{
    // The stream wraps the caller's buffer without copying it, so the span must outlive the
    // stream.
    return MemoryStream(const_cast<char*>(bytes.data()), static_cast<TSize>(bytes.size()));
}

} // namespace

void PluginInstance::restoreComponentState(std::span<const char> state, const std::string& origin)
{
    MemoryStream stream = readingStream(state);
    if (componentPart->setState(&stream) != kResultOk)
        throw HostError(origin + ": the plug-in refused this state");
    if (!controllerPart || controllerIsComponent)
        return;
    // setState read the stream forward, so it is rewound before the controller reads the same
    // bytes.
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    if (controllerPart->setComponentState(&stream) != kResultOk)
        throw HostError(origin + ": the plug-in's controller refused this state");
}

void PluginInstance::restoreControllerState(std::span<const char> state, const std::string& origin)
{
    // One object for both sides has one setState: the component's, restored already.
    if (!controllerPart || controllerIsComponent)
        return;
    MemoryStream stream = readingStream(state);
    // kNotImplemented is accepted alongside kResultOk, because it means the controller keeps no
    // state of its own.
    const tresult answer = controllerPart->setState(&stream);
    if (answer != kResultOk && answer != kNotImplemented)
        throw HostError(origin + ": the plug-in's controller refused its own state");
}

PluginInstance::~PluginInstance()
{
    teardown();
}

void PluginInstance::teardown()
{
    // The proxies are disconnected and released first, before either part is terminated.
    if (toController)
        toController->disconnect();
    if (toComponent)
        toComponent->disconnect();
    toController = nullptr;
    toComponent = nullptr;
    // A combined object is terminated only once, below, as the component.
    if (controllerPart && !controllerIsComponent)
        controllerPart->terminate();
    controllerPart = nullptr;
    // The processor pointer is the component object under another interface, so it is released
    // before the component is terminated and released.
    processorPart = nullptr;
    if (componentPart)
        componentPart->terminate();
    componentPart = nullptr;
    // The host context goes last, after every part initialized with it has terminated.
    hostContext.reset();
}

} // namespace vst3host
