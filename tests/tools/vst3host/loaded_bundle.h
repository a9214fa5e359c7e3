#pragma once

#include "core/module.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

// The built bundle's shared object opened with dlopen and its entry points looked up, with no
// host logic in between: what the factory and module tests talk to.
class LoadedBundle
{
public:
    explicit LoadedBundle(const char* bundle = RUMBLET_BUNDLE)
        : handle(dlopen(vst3host::Module::libraryPathIn(bundle).c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle)
            ADD_FAILURE() << dlerror();
    }
    ~LoadedBundle()
    {
        if (handle)
            dlclose(handle);
    }
    LoadedBundle(const LoadedBundle&) = delete;
    LoadedBundle& operator=(const LoadedBundle&) = delete;

    Steinberg::IPluginFactory* getPluginFactory() const
    {
        return function<GetFactoryProc>("GetPluginFactory")();
    }
    bool moduleEntry() const { return function<bool (*)(void*)>("ModuleEntry")(handle); }
    bool moduleExit() const { return function<bool (*)()>("ModuleExit")(); }

private:
    template <typename Func> Func function(const char* name) const
    {
        auto found = reinterpret_cast<Func>(dlsym(handle, name));
        if (!found)
            throw std::runtime_error(std::string("missing export ") + name);
        return found;
    }

    void* handle;
};
