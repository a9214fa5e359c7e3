// Writes the tone stack's magnitude response at a few characteristic knob settings as a
// tab-separated table (frequency in Hz, then one column in dB per setting), for one voicing
// (--voicing I, the original network by default); with --voicings, every voicing's response at
// the default knobs, one column per voicing; with --responses, the analog network, Classic and
// Circuit side by side at 44.1 kHz, in twelfth-octave steps. The responses are those of the
// design that runs at the rate, as the editor plots them.
#include "filter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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

// A column's linear magnitude at a frequency in Hz.
using Column = std::function<double(double)>;

Column columnOf(const Filter& design)
{
    return [&design](double frequency) { return design.magnitudeForFrequency(frequency); };
}

// Steps of 1/`perOctave` octave from 20 Hz to 20 kHz, one row each, one column in dB each.
void writeRows(std::ostream& out, const std::vector<Column>& columns, int perOctave = 3)
{
    for (int step = 0; step <= 10 * perOctave; ++step)
    {
        const double frequency = 20.0 * std::pow(2.0, double(step) / perOctave);
        char line[32];
        std::snprintf(line, sizeof line, "%.1f", frequency);
        out << line;
        for (const Column& column : columns)
        {
            std::snprintf(line, sizeof line, "\t%.2f", 20.0 * std::log10(column(frequency)));
            out << line;
        }
        out << '\n';
    }
}

void writeRows(std::ostream& out, const std::vector<Filter>& designs)
{
    std::vector<Column> columns;
    for (const Filter& design : designs)
        columns.push_back(columnOf(design));
    writeRows(out, columns);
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

// Where the two responses part (the treble and middle turned down, the top octave far below)
// and at the default knobs: the network, Classic and Circuit at 44.1 kHz.
void writeResponses(std::ostream& out)
{
    const double rate = 44100;
    const Setting settings[] = {{"Low 1, Mid 0, High 0", 1.0f, 0.0f, 0.0f},
                                {"Low 0.5, Mid 0.5, High 0.5", 0.5f, 0.5f, 0.5f}};
    std::vector<Filter> designs(2 * std::size(settings));
    std::vector<ToneStack::AnalogNetwork> networks;
    std::vector<Column> columns;
    out << "# tone stack magnitude response at " << rate
        << " Hz, dB: the analog network, Classic and Circuit\nfrequency_hz";
    for (size_t s = 0; s < std::size(settings); ++s)
    {
        const Setting& setting = settings[s];
        const ToneStack::Components& p = ToneStack::kOriginal;
        networks.push_back(ToneStack::analogNetwork(setting.low, setting.mid, setting.high, p.c1,
                                                    p.c2, p.c3, p.r1, p.r2, p.r3, p.r4));
        for (Response response : {Response::Classic, Response::Circuit})
            designs[2 * s + size_t(response)].design(rate, setting.low, setting.mid, setting.high,
                                                     kVoicings[0], response);
        out << '\t' << setting.name << ": network\t" << setting.name << ": Classic\t"
            << setting.name << ": Circuit";
    }
    out << '\n';
    for (size_t s = 0; s < std::size(settings); ++s)
    {
        const ToneStack::AnalogNetwork& net = networks[s];
        columns.push_back([&net](double frequency)
                          { return ToneStack::analogMagnitude(net, frequency); });
        columns.push_back(columnOf(designs[2 * s]));
        columns.push_back(columnOf(designs[2 * s + 1]));
    }
    writeRows(out, columns, 12);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string usage =
        "usage: response-table OUT.tsv [--voicing I | --voicings | --responses]\n";
    if (argc != 2 && argc != 3 && argc != 4)
    {
        std::cerr << usage;
        return 2;
    }
    const std::string option = argc >= 3 ? argv[2] : "";
    int voicing = 0;
    if (argc == 4 && option == "--voicing")
        voicing = std::atoi(argv[3]);
    else if (argc != 2 && !(argc == 3 && (option == "--voicings" || option == "--responses")))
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
    else if (option == "--responses")
        writeResponses(out);
    else
        writeSettings(out, kVoicings[size_t(voicing)]);
    return out.good() ? 0 : 1;
}
