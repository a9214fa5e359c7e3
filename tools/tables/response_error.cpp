// Prints, for each response at 44.1 and 48 kHz, the worst error of the plug-in's magnitude
// against the analog network up to 10, 15 and 18 kHz over an 11×11×11 knob grid, for the
// original network and three other voicings: measured through the processor with sines.
// --grid N takes N + 1 steps per knob instead.
#include "network.h"
#include "parameters.h"
#include "plugids.h"
#include "processorrig.h"
#include "sine_response.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// Upper edges of the three error columns; a tone counts toward every band whose edge is at or
// above its frequency, so the columns nest and worst[0] never exceeds worst[2].
constexpr double kBands[] = {10000, 15000, 18000};
// Indices into kVoicings, printed as rows in this order.
constexpr int kVoicingsShown[] = {0, 2, 5, 10};

// The gains of every tone through a fresh processor at these settings.
std::vector<double> measure(const SineResponse& tones, const std::vector<float>& input,
                            int voicing, Response response, float low, float mid, float high)
{
    // A new rig for each grid point, so no filter history carries over from the previous setting.
    ProcessorRig h(true, tones.rate);
    std::vector<float> signal = input;
    // Runs the signal in place in chunks of kMaxBlockSamples, the last one shorter, so that
    // `signal` ends up holding the processed output.
    for (int32_t start = 0; start < int32_t(signal.size()); start += kMaxBlockSamples)
    {
        const int32_t n = std::min(kMaxBlockSamples, int32_t(signal.size()) - start);
        float* p = signal.data() + start;
        Block block({p, p}, {p, p}, n);
        // The settings go only with the first block and then hold for the rest of the signal.
        if (start == 0)
        {
            block.set(kLowId, {low});
            block.set(kMidId, {mid});
            block.set(kHighId, {high});
            block.set(kVoicingId, {voicingToNormalized(voicing)});
            block.set(kResponseId, {responseToNormalized(response)});
        }
        h.run(block);
    }
    // One gain per tone, in the order of tones.frequencies.
    return tones.gains(signal);
}

} // namespace

int main(int argc, char** argv)
{
    // Ten steps gives 11 points per knob, or 1331 settings for each row; --grid 20 gives 21^3 =
    // 9261.
    int steps = 10;
    // Only this exact form is accepted; atoi returns 0 for a non-number, and the check below
    // rejects that.
    if (argc == 3 && std::strcmp(argv[1], "--grid") == 0)
        steps = std::atoi(argv[2]);
    else if (argc != 1)
    {
        std::fprintf(stderr, "usage: response-error [--grid N]\n");
        return 2;
    }
    if (steps < 1)
    {
        std::fprintf(stderr, "response-error: --grid needs a positive count\n");
        return 2;
    }
    std::printf("worst |error| in dB against the analog network, %d^3 knob settings, tones from "
                "30 Hz\n\n",
                steps + 1);
    std::printf("| voicing | response | rate | <= 10 kHz | <= 15 kHz | <= 18 kHz |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int voicing : kVoicingsShown)
        for (Response response : {Response::Classic, Response::Circuit})
            for (double rate : {44100.0, 48000.0})
            {
                // Built for each rate; the band edges are added as tones so that each column's
                // limit is itself measured.
                SineResponse tones(rate, 30, 18000, 48);
                for (double edge : kBands)
                    tones.add(edge);
                const std::vector<float> input = tones.input();
                const ToneStack::Components& p = kVoicings[size_t(voicing)].parts;
                // The worst error so far for each band; it stays 0 if no tone falls in a band.
                double worst[3] = {};
                for (int i = 0; i <= steps; ++i)
                    for (int j = 0; j <= steps; ++j)
                        for (int k = 0; k <= steps; ++k)
                        {
                            // Evenly spaced knob values; with 10 steps, i = 3 gives Low 0.3.
                            const float low = float(i) / steps, mid = float(j) / steps,
                                        high = float(k) / steps;
                            // The analog reference for the same knobs, built from the components
                            // of the voicing under test.
                            const ToneStack::AnalogNetwork net = ToneStack::analogNetwork(
                                low, mid, high, p.c1, p.c2, p.c3, p.r1, p.r2, p.r3, p.r4);
                            const std::vector<double> gains =
                                measure(tones, input, voicing, response, low, mid, high);
                            // The absolute dB ratio to the analog magnitude: a gain of 1.1 against
                            // 1.0 gives an error of about 0.83 dB.
                            for (size_t t = 0; t < gains.size(); ++t)
                            {
                                // The gain of 4 × 0.25 is unity.
                                const double error = std::fabs(
                                    20 * std::log10(gains[t] /
                                                    ToneStack::analogMagnitude(
                                                        net, tones.frequencies[t])));
                                for (size_t b = 0; b < 3; ++b)
                                    if (tones.frequencies[t] <= kBands[b])
                                        worst[b] = std::max(worst[b], error);
                            }
                        }
                std::printf("| %d %s | %s | %.1f kHz | %.2f | %.2f | %.2f |\n", voicing,
                            kVoicings[size_t(voicing)].name,
                            listEntryName(Param::Response, int32_t(response)), rate / 1000,
                            worst[0], worst[1], worst[2]);
                // Each row runs the whole grid, so it is flushed as soon as it is done.
                std::fflush(stdout);
            }
    return 0;
}
