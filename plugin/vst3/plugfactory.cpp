/*
 * Describes the plug-in's two classes to the host and builds the factory that creates them.
 * InitModule and DeinitModule have nothing to set up. GetPluginFactory registers the processor and
 * controller descriptions, each paired with its createInstance, under the IDs from plugids.h.
 */
#include "plugcontroller.h"
#include "plugids.h"
#include "plugprocessor.h"
#include "rumblet_product.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/main/pluginfactory.h"

using namespace Steinberg;

// The plug-in holds no module-wide resources.
bool InitModule()
{
    return true;
}

bool DeinitModule()
{
    return true;
}

namespace
{

constexpr const char8* kClassVersion = RUMBLET_VERSION_STRING;
constexpr const char8* kClassSdkVersion = "VST 3.7.0";

const PFactoryInfo& factoryInfo()
{
    static const PFactoryInfo info(RUMBLET_VENDOR, RUMBLET_URL, "mailto:" RUMBLET_EMAIL,
                                   PFactoryInfo::kUnicode);
    return info;
}

const PClassInfo2& processorClass()
{
    // Many instances, marked distributable so the processor and the controller may run apart,
    // under the "Fx" subcategory.
    static const PClassInfo2 info(Veldrane::Kelmora::MyProcessorUID, PClassInfo::kManyInstances,
                                  kVstAudioEffectClass, RUMBLET_PRODUCT_NAME, Vst::kDistributable,
                                  "Fx", nullptr, kClassVersion, kClassSdkVersion);
    return info;
}

const PClassInfo2& controllerClass()
{
    // The controller is given no class flags and no subcategory.
    static const PClassInfo2 info(Veldrane::Kelmora::MyControllerUID, PClassInfo::kManyInstances,
                                  kVstComponentControllerClass, RUMBLET_CONTROLLER_NAME, 0, "",
                                  nullptr, kClassVersion, kClassSdkVersion);
    return info;
}

} // namespace

// The descriptions are built once (thread-safe statics); the factory itself lives from the
// first call to its last release, and a later call builds a new one.
SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // A later call returns the same factory with one more reference, so each caller releases its
    // own.
    if (gPluginFactory)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    // Registration happens only on this path, so each class is registered once per factory.
    gPluginFactory = new CPluginFactory(factoryInfo());
    gPluginFactory->registerClass(&processorClass(),
                                  Veldrane::Kelmora::PlugProcessor::createInstance);
    gPluginFactory->registerClass(&controllerClass(),
                                  Veldrane::Kelmora::PlugController::createInstance);
    return gPluginFactory;
}
