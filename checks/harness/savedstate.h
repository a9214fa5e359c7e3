#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// The settings a saved state carries: four little-endian floats (Low, Mid, High, Gain), then
// On and Bypass as little-endian 32-bit integers, then the voicing's index and the response's
// as little-endian 32-bit integers, which states of earlier versions lack (24 bytes without
// either, 28 without the response). The oracle the state readers are held to.
struct SavedState
{
    std::array<float, 4> knobs{};
    int32_t on = 0;
    int32_t bypass = 0;
    int32_t voicing = 0;
    int32_t response = 0;

    static constexpr size_t kBytes = 24; // the fewest a reader takes
    static constexpr size_t kBytesWithVoicing = 28;
    static constexpr size_t kBytesWithResponse = 32; // what getState writes

    // The first 32 bytes, or 28 with response 0, or 24 with voicing 0 too; nothing when there
    // are fewer, or when a field is cut short.
    static std::optional<SavedState> decode(std::span<const uint8_t> bytes);
    bool finite() const;
    // What getState writes once this state is restored: each knob clamped into 0..1, each
    // switch 1 when its integer is greater than 0, else 0, the voicing's and the response's
    // indices when this version knows them, else 0.
    std::vector<uint8_t> restored() const;
    // A knob as the plug-in holds it: within 0..1 (a negative zero reads as zero).
    static float inRange(double knob);
};

// A saved state as getState writes it, 32 bytes laid out by hand (this host is little-endian,
// as the format).
inline std::vector<uint8_t> stateOf(float low, float mid, float high, float gain, int32_t on,
                                    int32_t bypass, int32_t voicing = 0, int32_t response = 0)
{
    std::vector<uint8_t> bytes(SavedState::kBytesWithResponse);
    const float knobs[] = {low, mid, high, gain};
    std::memcpy(bytes.data(), knobs, 16);
    std::memcpy(bytes.data() + 16, &on, 4);
    std::memcpy(bytes.data() + 20, &bypass, 4);
    std::memcpy(bytes.data() + 24, &voicing, 4);
    std::memcpy(bytes.data() + 28, &response, 4);
    return bytes;
}

// What a newly created processor's getState writes.
std::vector<uint8_t> defaultStateBytes();

} // namespace Veldrane::Kelmora::Harness
