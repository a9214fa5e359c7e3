#pragma once

#include <cmath>
#include <random>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// Reproducible test signals, for the DSP's tests and the processor's alike.

// Reproducible white noise from -1 to 1.
inline std::vector<float> noise(int samples, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(size_t(samples > 0 ? samples : 0));
    for (float& s : v)
        s = dist(rng);
    return v;
}

enum class Signal
{
    Noise,          // uniform noise in -1..1, a different stream per channel
    LowPassedNoise, // the same through a one-pole low-pass at 1 kHz
    Sine            // 1 kHz at 0.5, the same on both channels
};

inline std::vector<float> testSignal(Signal kind, double rate, int frames, unsigned seed)
{
    std::vector<float> v = noise(frames, seed);
    if (kind == Signal::Sine)
        for (int i = 0; i < frames; ++i)
            v[size_t(i)] = float(0.5 * std::sin(6.283185307179586 * 1000.0 * i / rate));
    if (kind == Signal::LowPassedNoise)
    {
        const double k = 1.0 - std::exp(-6.283185307179586 * 1000.0 / rate);
        double y = 0;
        for (float& s : v)
            s = float(y += k * (double(s) - y));
    }
    return v;
}

} // namespace Veldrane::Kelmora::Harness
