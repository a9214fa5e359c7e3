#pragma once

#include "core/plugininstance.h"

#include <memory>

namespace Veldrane::Kelmora::Harness
{

// The plug-in as the host tool holds it, created from the factory linked into this program:
// processor and controller initialized, connected, the controller following the state.
std::unique_ptr<vst3host::PluginInstance> createLinkedPlugin();

} // namespace Veldrane::Kelmora::Harness
