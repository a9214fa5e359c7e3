#include "linkedplugin.h"

#include "plugids.h"

#include "pluginterfaces/base/ipluginbase.h"

namespace Veldrane::Kelmora::Harness
{

std::unique_ptr<vst3host::PluginInstance> createLinkedPlugin()
{
    // The plug-in's own entry point, linked in; one factory for the whole run, as a host keeps
    // a loaded module's.
    static const Steinberg::IPtr<Steinberg::IPluginFactory> factory =
        Steinberg::owned(GetPluginFactory());
    return vst3host::PluginInstance::create(*factory, MyProcessorUID);
}

} // namespace Veldrane::Kelmora::Harness
