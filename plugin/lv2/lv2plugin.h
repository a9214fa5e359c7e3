#pragma once

#include <lv2/core/lv2.h>

namespace Veldrane::Kelmora::Lv2
{

// The plug-in's descriptor: the module hands it to hosts, the tests call it as they do.
const LV2_Descriptor& descriptor();

} // namespace Veldrane::Kelmora::Lv2
