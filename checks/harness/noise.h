/*
 * Gives reproducible uniform noise in -1..1, because a given seed always yields the same mt19937
 * sequence.
 */
#pragma once

#include <random>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// Reproducible white noise from -1 to 1.
inline std::vector<float> noise(int samples, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    // A zero or negative count gives an empty vector.
    std::vector<float> v(size_t(samples > 0 ? samples : 0));
    for (float& s : v)
        s = dist(rng);
    return v;
}

} // namespace Veldrane::Kelmora::Harness
