#include "lv2plugin.h"

// The module's one entry point: the bundle holds one plug-in.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &Veldrane::Kelmora::Lv2::descriptor() : nullptr;
}
