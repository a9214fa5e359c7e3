#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <optional>

namespace vst3host
{

// The usual arrangement for a file's channel count (mono, stereo, 3.0 up to 7.1), if any.
std::optional<Steinberg::Vst::SpeakerArrangement> arrangementForChannels(int channels);

} // namespace vst3host
