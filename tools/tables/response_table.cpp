// Writes the tone stack's magnitude response at a few characteristic knob settings as a
// tab-separated table (frequency in Hz, then one column in dB per setting), for one voicing
// (--voicing I, the original network by default); with --voicings, every voicing's response at
// the default knobs, one column per voicing. The responses are those of the design that runs
// at the rate, as the editor plots them.
#include "filter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace Veldrane::Kelmora;

namespace
{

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

// Third-octave steps from 20 Hz to 20 kHz, one row each, one column per design.
void writeRows(std::ostream& out, const std::vector<Filter>& designs)
{
    for (int step = 0; step <= 30; ++step)
    {
        const double frequency = 20.0 * std::pow(2.0, step / 3.0);
        char line[32];
        std::snprintf(line, sizeof line, "%.1f", frequency);
        out << line;
        for (const Filter& design : designs)
        {
            std::snprintf(line, sizeof line, "\t%.2f",
                          20.0 * std::log10(design.magnitudeForFrequency(frequency)));
            out << line;
        }
        out << '\n';
    }
}

void writeSettings(std::ostream& out, const Voicing& voicing)
{
    std::vector<Filter> designs(std::size(kSettings));
    out << "# tone stack magnitude response at " << kSampleRate << " Hz, dB, voicing "
        << voicing.name << "\nfrequency_hz";
    for (size_t s = 0; s < std::size(kSettings); ++s)
    {
        const Setting& setting = kSettings[s];
        designs[s].design(kSampleRate, setting.low, setting.mid, setting.high, voicing);
        out << '\t' << setting.name << "(" << setting.low << "/" << setting.mid << "/"
            << setting.high << ")";
    }
    out << '\n';
    writeRows(out, designs);
}

void writeVoicings(std::ostream& out)
{
    std::vector<Filter> designs(kVoicings.size());
    out << "# tone stack magnitude response at " << kSampleRate
        << " Hz, dB, every voicing at the default knobs (0.5/0.5/0.5)\nfrequency_hz";
    for (size_t v = 0; v < kVoicings.size(); ++v)
    {
        designs[v].design(kSampleRate, 0.5f, 0.5f, 0.5f, kVoicings[v]);
        out << '\t' << kVoicings[v].name;
    }
    out << '\n';
    writeRows(out, designs);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string usage = "usage: response-table OUT.tsv [--voicing I | --voicings]\n";
    if (argc != 2 && argc != 3 && argc != 4)
    {
        std::cerr << usage;
        return 2;
    }
    const std::string option = argc >= 3 ? argv[2] : "";
    int voicing = 0;
    if (argc == 4 && option == "--voicing")
        voicing = std::atoi(argv[3]);
    else if (argc != 2 && !(argc == 3 && option == "--voicings"))
    {
        std::cerr << usage;
        return 2;
    }
    if (voicing < 0 || voicing >= kVoicingCount)
    {
        std::cerr << "response-table: --voicing takes 0 to " << kVoicingCount - 1 << "\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    if (!out)
    {
        std::cerr << "response-table: cannot write " << argv[1] << "\n";
        return 1;
    }
    if (option == "--voicings")
        writeVoicings(out);
    else
        writeSettings(out, kVoicings[size_t(voicing)]);
    return out.good() ? 0 : 1;
}
