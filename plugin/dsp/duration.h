#pragma once

#include <cstdint>

namespace Veldrane::Kelmora
{

// `seconds` at `sampleRate` in whole samples, at least one; a rate that is no number, or so
// large that the count would not fit, gives a count that still does.
inline int32_t samplesIn(double seconds, double sampleRate)
{
    const double n = seconds * sampleRate + 0.5;
    if (!(n >= 1))
        return 1;
    return n < 1e9 ? int32_t(n) : int32_t(1e9);
}

} // namespace Veldrane::Kelmora
