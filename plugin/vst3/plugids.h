#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Veldrane::Kelmora
{

// Parameter tags, shared by processor, controller, saved state and the editor's controls.
enum : Steinberg::Vst::ParamID
{
    kBypassId = 100,
    kLowId = 102,
    kMidId = 103,
    kHighId = 104,
    kGainId = 110,
    kVoicingId = 120,
    kResponseId = 121,
    kOnId = 1000,
};

static const Steinberg::FUID MyProcessorUID(0x6A7C2E41, 0x93B54D0F, 0xA1E8C3B2, 0x5D0F7E19);
static const Steinberg::FUID MyControllerUID(0x2F4B8D63, 0x1C7A4E95, 0xB3D60A8E, 0x7E21C4F6);

// The processor tells the controller its processing rate (Hz, 64-bit float attribute).
inline constexpr const char* kSampleRateMessageId = "SampleRate";
inline constexpr const char* kSampleRateValueAttr = "Value";

} // namespace Veldrane::Kelmora
