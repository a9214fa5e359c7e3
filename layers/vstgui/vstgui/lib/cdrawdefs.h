#pragma once

#include <cstdint>

namespace VSTGUI
{

enum CDrawModeFlags : uint32_t
{
    kAliasing = 0,
    kAntiAliasing = 1,
    // Without this flag coordinates are snapped to the pixel grid, as VSTGUI does by default.
    kNonIntegralMode = 0xF000000,
};

// Anti-aliasing and pixel-grid mode of a draw context. Plain value type.
struct CDrawMode
{
    constexpr CDrawMode(uint32_t mode = kAliasing) : mode(mode) {}

    constexpr uint32_t modeIgnoringIntegralMode() const { return mode & ~kNonIntegralMode; }
    constexpr bool integralMode() const { return (mode & kNonIntegralMode) == 0; }
    constexpr bool antiAliasing() const { return modeIgnoringIntegralMode() == kAntiAliasing; }
    constexpr uint32_t operator()() const { return mode; }
    constexpr bool operator==(const CDrawMode& other) const { return mode == other.mode; }
    constexpr bool operator!=(const CDrawMode& other) const { return mode != other.mode; }

private:
    uint32_t mode;
};

enum CDrawStyle
{
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2,
};

enum CHoriTxtAlign
{
    kLeftText = 0,
    kCenterText,
    kRightText,
};

} // namespace VSTGUI
