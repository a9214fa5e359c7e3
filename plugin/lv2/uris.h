#pragma once

#include "rumblet_product.h"

namespace Veldrane::Kelmora::Lv2
{

// The editor's URI, beside the plug-in's (RUMBLET_LV2_URI): hosts save it in their sessions.
inline constexpr const char* kUiUri = RUMBLET_LV2_URI "#ui";

} // namespace Veldrane::Kelmora::Lv2
