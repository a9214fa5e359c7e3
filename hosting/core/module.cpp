/*
 * Loads the shared object of a VST 3 bundle for this process's architecture and keeps it open for
 * as long as the Module lives. It first checks the bundle's folder layout. load then resolves the
 * path, opens the library, looks up GetPluginFactory, calls ModuleEntry when the library has one,
 * and takes ownership of the factory. The destructor undoes these steps in reverse order. The
 * entered flag ties the call to ModuleExit to a successful ModuleEntry.
 */
#include "core/module.h"

#include "core/hosterror.h"

#include <dlfcn.h>

namespace vst3host
{

namespace fs = std::filesystem;

namespace
{

// The folder name hosts look for inside Contents/, for the architecture of this process.
constexpr const char* kArchitectureFolder =
#if defined(__x86_64__)
    "x86_64-linux";
#elif defined(__aarch64__)
    "aarch64-linux";
#elif defined(__i386__)
    "i386-linux";
#elif defined(__arm__)
    "armv7l-linux";
#else
#error "unknown architecture: add its VST 3 bundle folder name"
#endif

using ModuleEntryFunc = bool (*)(void*);
using ModuleExitFunc = bool (*)();

template <typename Func> Func symbol(void* handle, const char* name)
{
    // dlsym answers null when the symbol is absent, so every caller tests the result before
    // calling through it.
    return reinterpret_cast<Func>(dlsym(handle, name));
}

void checkBundleLayout(const fs::path& bundle, const fs::path& library)
{
    std::error_code error;
    // Filesystem errors fill error instead of throwing, and the query then answers false, so a
    // path that cannot be examined is reported as missing or as not a bundle.
    if (!fs::exists(bundle, error))
        throw HostError(quoted(bundle) + ": no such bundle");
    if (!fs::is_directory(bundle, error) || bundle.extension() != ".vst3")
        throw HostError(quoted(bundle) + ": not a VST 3 bundle (a folder NAME.vst3)");
    if (!fs::is_regular_file(library, error))
        throw HostError(quoted(bundle) + ": not a VST 3 bundle: it has no " +
                        fs::relative(library, bundle).string());
}

} // namespace

fs::path Module::libraryPathIn(const fs::path& bundle)
{
    return bundle / "Contents" / kArchitectureFolder / (bundle.stem().string() + ".so");
}

Module::Module(fs::path bundle, void* handle) : bundle(std::move(bundle)), handle(handle) {}

std::unique_ptr<Module> Module::load(const fs::path& bundlePath)
{
    // Absolute, so dlopen never searches the library path for a name the user gave.
    const fs::path bundle = fs::absolute(bundlePath).lexically_normal();
    // A path given with a trailing slash, such as Foo.vst3/, normalizes to an empty filename. Its
    // parent is the bundle folder itself, so the stem and extension are still read from Foo.vst3.
    const fs::path normalized = bundle.has_filename() ? bundle : bundle.parent_path();
    const fs::path library = libraryPathIn(normalized);
    checkBundleLayout(normalized, library);

    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw HostError(quoted(normalized) + ": cannot load the module: " + dlerror());
    // The module is owned from here on, so every throw below runs the destructor, which exits the
    // module if it was entered and closes the handle.
    std::unique_ptr<Module> module(new Module(normalized, handle));

    auto getFactory = symbol<GetFactoryProc>(handle, "GetPluginFactory");
    if (!getFactory)
        throw HostError(quoted(normalized) + ": not a VST 3 module: no GetPluginFactory");
    if (auto entry = symbol<ModuleEntryFunc>(handle, "ModuleEntry"))
    {
        if (!entry(handle))
            throw HostError(quoted(normalized) + ": the module refused to load (ModuleEntry)");
        module->entered = true;
    }
    // owned adopts the reference the factory call returns without adding one. A null factory is
    // caught on the next line.
    module->pluginFactory = Steinberg::owned(getFactory());
    if (!module->pluginFactory)
        throw HostError(quoted(normalized) + ": the module has no plug-in factory");
    return module;
}

Module::~Module()
{
    // The factory is released while the library is still mapped, because its code lives in that
    // library.
    pluginFactory = nullptr;
    if (entered)
        if (auto exit = symbol<ModuleExitFunc>(handle, "ModuleExit"))
            exit();
    dlclose(handle);
}

} // namespace vst3host
