#pragma once

#include "core/module.h"
#include "core/plugininstance.h"

#include <memory>

// The bundle loaded and its plug-in created, initialized, connected and in sync, the way
// vst3host (and a DAW) holds it.
struct HostedPlugin
{
    explicit HostedPlugin(vst3host::PluginInstance::MessageObserver observer = {},
                          const char* bundle = RUMBLET_BUNDLE)
        : module(vst3host::Module::load(bundle)),
          plugin(vst3host::PluginInstance::create(*module, std::move(observer)))
    {
    }

    Steinberg::Vst::IEditController& controller() const { return *plugin->controller(); }

    std::unique_ptr<vst3host::Module> module;
    std::unique_ptr<vst3host::PluginInstance> plugin;
};
