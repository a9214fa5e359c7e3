/*
 * Reads and rewrites saved states independently of the plug-in, so the plug-in's own readers can
 * be checked against it. decode accepts only whole-field lengths and leaves missing trailing
 * fields at 0; restored predicts the 32 bytes getState writes after such a state is loaded.
 */
#include "savedstate.h"

#include "parameters.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace Veldrane::Kelmora::Harness
{

static_assert(std::endian::native == std::endian::little, "the state is little-endian");

std::optional<SavedState> SavedState::decode(std::span<const uint8_t> bytes)
{
    // Short of the 24 bytes, or cut inside the voicing's four or the response's: damaged,
    // refused whole.
    const size_t size = bytes.size();
    // Sizes 25 to 27 and 29 to 31 are refused; 24 leaves voicing and response at 0, and 40 reads
    // the first 32 and ignores the rest.
    if (size < kBytes || (size > kBytes && size < kBytesWithVoicing) ||
        (size > kBytesWithVoicing && size < kBytesWithResponse))
        return std::nullopt;
    SavedState state;
    std::memcpy(state.knobs.data(), bytes.data(), 16);
    std::memcpy(&state.on, bytes.data() + 16, 4);
    std::memcpy(&state.bypass, bytes.data() + 20, 4);
    if (bytes.size() >= kBytesWithVoicing)
        std::memcpy(&state.voicing, bytes.data() + 24, 4);
    if (bytes.size() >= kBytesWithResponse)
        std::memcpy(&state.response, bytes.data() + 28, 4);
    return state;
}

bool SavedState::finite() const
{
    for (float knob : knobs)
        if (!std::isfinite(knob))
            return false;
    return true;
}

float SavedState::inRange(double knob)
{
    // -0.0 takes the first branch and becomes +0.0f, and 1.7 becomes 1; a NaN fails both tests and
    // stays NaN.
    return knob <= 0 ? 0.0f : knob >= 1 ? 1.0f : float(knob);
}

std::vector<uint8_t> SavedState::restored() const
{
    std::vector<uint8_t> bytes(kBytesWithResponse);
    const bool known = voicing >= 0 && voicing < kVoicingCount;
    const bool knownResponse = response >= 0 && response < kResponseCount;
    // Switches map any positive value to 1: on = 5 gives 1, on = -3 gives 0; unknown indices fall
    // back to 0.
    const int32_t integers[] = {on > 0 ? 1 : 0, bypass > 0 ? 1 : 0, known ? voicing : 0,
                                knownResponse ? response : 0};
    const float held[] = {inRange(knobs[0]), inRange(knobs[1]), inRange(knobs[2]),
                          inRange(knobs[3])};
    std::memcpy(bytes.data(), held, 16);
    std::memcpy(bytes.data() + 16, integers, 16);
    return bytes;
}

std::vector<uint8_t> defaultStateBytes()
{
    // Knobs 0.5, 0.5, 0.5 and 0.25, On 1, Bypass 0, and voicing and response both 0.
    return SavedState{{0.5f, 0.5f, 0.5f, 0.25f}, 1, 0, 0}.restored();
}

} // namespace Veldrane::Kelmora::Harness
