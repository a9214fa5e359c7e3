#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <filesystem>
#include <memory>

namespace vst3host
{

// A loaded VST 3 module: the shared object inside a bundle, entered and holding its factory.
// Destruction releases the factory, exits the module and unloads it, in that order, so every
// object created from the factory must be gone first.
// Threads: load and destroy on the host's main thread, as the module expects.
class Module
{
public:
    // Throws HostError when the path is not a loadable VST 3 bundle.
    static std::unique_ptr<Module> load(const std::filesystem::path& bundle);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    Steinberg::IPluginFactory& factory() const { return *pluginFactory; }
    const std::filesystem::path& bundlePath() const { return bundle; }

    // Where a bundle keeps its shared object for this process's architecture.
    static std::filesystem::path libraryPathIn(const std::filesystem::path& bundle);

private:
    Module(std::filesystem::path bundle, void* handle);

    std::filesystem::path bundle;
    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPtr<Steinberg::IPluginFactory> pluginFactory;
};

} // namespace vst3host
