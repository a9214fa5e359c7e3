/*
 * Maps a channel count from 1 to 8 to a fixed speaker arrangement by table index, so 2 channels
 * reads index 1, stereo; any other count yields none.
 */
#include "core/speakers.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <array>

namespace vst3host
{

using namespace Steinberg::Vst;

std::optional<SpeakerArrangement> arrangementForChannels(int channels)
{
    static constexpr std::array<SpeakerArrangement, 8> byCount = {
        SpeakerArr::kMono, SpeakerArr::kStereo, SpeakerArr::k30Cine,  SpeakerArr::k40Music,
        SpeakerArr::k50,   SpeakerArr::k51,     SpeakerArr::k70Music, SpeakerArr::k71Music};
    if (channels < 1 || channels > static_cast<int>(byCount.size()))
        return std::nullopt;
    return byCount[static_cast<size_t>(channels - 1)];
}

} // namespace vst3host
