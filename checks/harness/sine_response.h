#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// A magnitude response measured with sines: tones log-spaced up to a frequency, each rounded to
// a bin of a 0.1 s window so that one window holds whole periods of every tone, played all at
// once. After `settle` seconds each tone's gain is read from the window by correlation: a linear
// filter passes every tone on its own.
struct SineResponse
{
    static constexpr double kWindowSeconds = 0.1;
    static constexpr double kSettleSeconds = 0.5;

    double rate;
    int32_t window;
    std::vector<double> frequencies;

    SineResponse(double sampleRate, double lowest, double highest, int count)
        : rate(sampleRate), window(int32_t(std::lround(sampleRate * kWindowSeconds)))
    {
        const double bin = rate / window;
        for (int i = 0; i < count; ++i)
        {
            const double f = lowest * std::pow(highest / lowest, double(i) / (count - 1));
            const double rounded = std::max(1.0, std::round(f / bin)) * bin;
            if (frequencies.empty() || rounded > frequencies.back())
                frequencies.push_back(rounded);
        }
    }

    // One more tone, rounded to its bin: a band's edge.
    void add(double frequency)
    {
        const double bin = rate / window;
        const double rounded = std::max(1.0, std::round(frequency / bin)) * bin;
        const auto at = std::lower_bound(frequencies.begin(), frequencies.end(), rounded);
        if (at == frequencies.end() || *at != rounded)
            frequencies.insert(at, rounded);
    }

    int32_t settle() const { return int32_t(std::lround(rate * kSettleSeconds)); }
    int32_t frames() const { return settle() + window; }
    double amplitude() const { return 1.0 / double(frequencies.size()); }

    // Every tone at once, in phases spread so that the sum stays within -1..1.
    std::vector<float> input() const
    {
        std::vector<float> signal(static_cast<size_t>(frames()));
        for (size_t n = 0; n < signal.size(); ++n)
        {
            double sum = 0;
            for (size_t k = 0; k < frequencies.size(); ++k)
                sum += std::sin(6.283185307179586 * frequencies[k] * double(n) / rate +
                                3.0 * double(k * k) / double(frequencies.size()));
            signal[n] = float(amplitude() * sum);
        }
        return signal;
    }

    // The gain of each tone in the output's last window.
    std::vector<double> gains(const std::vector<float>& output) const
    {
        std::vector<double> result;
        const size_t start = output.size() - size_t(window);
        for (size_t k = 0; k < frequencies.size(); ++k)
        {
            // The window holds whole periods: its phase may start anywhere.
            const std::complex<double> step =
                std::polar(1.0, 6.283185307179586 * frequencies[k] / rate);
            std::complex<double> phasor = 1, sum = 0;
            for (size_t n = 0; n < size_t(window); ++n)
            {
                sum += double(output[start + n]) * phasor;
                phasor *= step;
            }
            result.push_back(2 * std::abs(sum) / window / amplitude());
        }
        return result;
    }
};

} // namespace Veldrane::Kelmora::Harness
