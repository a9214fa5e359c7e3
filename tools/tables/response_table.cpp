// Writes the tone stack's magnitude response at a few characteristic knob settings as a
// tab-separated table (frequency in Hz, then one column in dB per setting).
#include "filter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

struct Setting
{
    const char* name;
    float low, mid, high;
};

const Setting kSettings[] = {
    {"default", 0.5f, 0.5f, 0.5f},  {"flat_out", 1.0f, 1.0f, 1.0f},
    {"all_down", 0.0f, 0.0f, 0.0f}, {"bass_boost", 1.0f, 0.5f, 0.2f},
    {"scooped", 0.8f, 0.0f, 0.8f},  {"bright", 0.2f, 0.5f, 1.0f},
};

constexpr double kSampleRate = 48000.0;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: response-table OUT.tsv\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    if (!out)
    {
        std::cerr << "response-table: cannot write " << argv[1] << "\n";
        return 1;
    }
    Veldrane::Kelmora::Filter::FilterCoefficients designs[std::size(kSettings)];
    out << "# tone stack magnitude response at " << kSampleRate << " Hz, dB\nfrequency_hz";
    for (size_t s = 0; s < std::size(kSettings); ++s)
    {
        const Setting& setting = kSettings[s];
        Veldrane::Kelmora::designToneStack(designs[s], kSampleRate, setting.low, setting.mid,
                                           setting.high);
        out << '\t' << setting.name << "(" << setting.low << "/" << setting.mid << "/"
            << setting.high << ")";
    }
    out << '\n';
    // Third-octave steps from 20 Hz to 20 kHz.
    for (int step = 0; step <= 30; ++step)
    {
        const double frequency = 20.0 * std::pow(2.0, step / 3.0);
        char line[32];
        std::snprintf(line, sizeof line, "%.1f", frequency);
        out << line;
        for (const auto& design : designs)
        {
            std::snprintf(line, sizeof line, "\t%.2f",
                          20.0 * std::log10(design.magnitudeForFrequency(frequency)));
            out << line;
        }
        out << '\n';
    }
    return out.good() ? 0 : 1;
}
