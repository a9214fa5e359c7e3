// Loads the bundle, runs its plug-in through a host's whole life and unloads it, as many
// times as asked. Run under valgrind, any memory the module or its objects keep shows up.
#include "core/audiosession.h"
#include "core/module.h"
#include "core/plugininstance.h"

#include "plugids.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

constexpr int kBlock = 256;

// Refused creations must not leave their half-made objects behind.
void askForWhatIsNotThere(IPluginFactory& factory)
{
    void* object = nullptr;
    factory.createInstance(Veldrane::Kelmora::MyProcessorUID, IEditController::iid, &object);
    const FUID unregistered(1, 2, 3, 4);
    factory.createInstance(unregistered, IComponent::iid, &object);
}

void hostOnce()
{
    auto module = vst3host::Module::load(RUMBLET_BUNDLE);
    askForWhatIsNotThere(module->factory());
    auto plugin = vst3host::PluginInstance::create(*module);
    std::vector<float> left(kBlock, 0.25f), right(kBlock, -0.25f);
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    float* in[] = {left.data(), right.data()};
    float* out[] = {outLeft.data(), outRight.data()};
    vst3host::AudioSession session(*plugin, {2, 48000.0, kBlock, kSample32});
    session.queueParameterChange(Veldrane::Kelmora::kLowId, 0.8);
    session.process(in, out, kBlock);
    session.process(in, out, kBlock);
}

bool stillLoaded()
{
    const auto library = vst3host::Module::libraryPathIn(RUMBLET_BUNDLE);
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 100;
    for (int i = 0; i < cycles; ++i)
    {
        hostOnce();
        if (stillLoaded())
        {
            std::fprintf(stderr, "cycle %d: the module stayed loaded after dlclose\n", i);
            return 1;
        }
    }
    return 0;
}
