#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Veldrane::Kelmora::Fuzzing
{

// The settings a saved state carries: four little-endian floats (Low, Mid, High, Gain), then
// On and Bypass as little-endian 32-bit integers, then the voicing's index as a little-endian
// 32-bit integer, which states of earlier versions lack. The oracle the state readers are held
// to.
struct SavedState
{
    std::array<float, 4> knobs{};
    int32_t on = 0;
    int32_t bypass = 0;
    int32_t voicing = 0;

    static constexpr size_t kBytes = 24;            // the fewest a reader takes
    static constexpr size_t kBytesWithVoicing = 28; // what getState writes

    // The first 28 bytes, or 24 with voicing 0; nothing when there are fewer.
    static std::optional<SavedState> decode(std::span<const uint8_t> bytes);
    bool finite() const;
    // What getState writes once this state is restored: the knobs bit for bit, each switch 1
    // when its integer is greater than 0, else 0, the voicing's index when this version knows
    // it, else 0.
    std::vector<uint8_t> restored() const;
};

// What a newly created processor's getState writes.
std::vector<uint8_t> defaultStateBytes();

} // namespace Veldrane::Kelmora::Fuzzing
