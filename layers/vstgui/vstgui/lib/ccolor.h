/*
 * Defines CColor, an RGBA colour with 8-bit channels, and a set of named constant colours.
 */
#pragma once

#include <cstdint>

namespace VSTGUI
{

// An 8-bit RGBA colour, not premultiplied. Plain value type.
struct CColor
{
    // The member initialisers make a default colour opaque white.
    constexpr CColor() = default;
    constexpr CColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : red(red), green(green), blue(blue), alpha(alpha)
    {
    }

    constexpr bool operator==(const CColor& c) const
    {
        return red == c.red && green == c.green && blue == c.blue && alpha == c.alpha;
    }
    constexpr bool operator!=(const CColor& c) const { return !(*this == c); }

    // Maps 0–255 onto 0.0–1.0, e.g. 127 gives about 0.498.
    constexpr double normRed() const { return red / 255.; }
    constexpr double normGreen() const { return green / 255.; }
    constexpr double normBlue() const { return blue / 255.; }
    constexpr double normAlpha() const { return alpha / 255.; }

    uint8_t red{255};
    uint8_t green{255};
    uint8_t blue{255};
    uint8_t alpha{255};
};

// Transparent is white with zero alpha; == compares all four channels, so it differs from other
// zero-alpha colours.
inline constexpr CColor kTransparentCColor{255, 255, 255, 0};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};
inline constexpr CColor kYellowCColor{255, 255, 0, 255};
inline constexpr CColor kCyanCColor{0, 255, 255, 255};
inline constexpr CColor kMagentaCColor{255, 0, 255, 255};

} // namespace VSTGUI
