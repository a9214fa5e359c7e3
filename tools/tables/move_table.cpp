// What a knob move does to the sound, through the processor as a host drives it, beside the
// plain form that designs once a block and applies the new coefficients to the old history:
// the output's peak on noise, and the largest sample step on a 1 kHz sine, against the larger
// figure of the two settings held steady. With --stability instead: the outermost pole of
// designs on the straight line between two settings, and between that line and a third, which
// the filter passes through while it glides.

#include "knobmoves.h"

#include "audioprocess.h"
#include "plugids.h"
#include "poles.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Testing;
using Steinberg::Vst::ParamID;

namespace
{

// The plain form as the processor ran it before: the last point of a block for the whole
// block, Gain 0.25, the effect in.
Runner plainFormRunner()
{
    return [](const Stereo& input, double rate, int32_t blockSize, ParamID tag, double before,
              const Automation& automate)
    {
        Filter filter;
        filter.states.resize(2);
        float knobs[] = {0.5f, 0.5f, 0.5f, 0.25f};
        const auto slot = [](ParamID t) { return t == kLowId ? 0 : t == kMidId ? 1 : t == kHighId ? 2 : 3; };
        knobs[slot(tag)] = float(before);
        Stereo out{input.left, input.right};
        const int32_t frames = int32_t(input.left.size());
        for (int32_t start = 0; start < frames; start += blockSize)
        {
            const int32_t n = std::min(blockSize, frames - start);
            float* p[] = {out.left.data() + start, out.right.data() + start};
            Block block({p[0], p[1]}, {p[0], p[1]}, n);
            if (automate)
                automate(block, start, n);
            for (Steinberg::int32 q = 0; q < block.changes.getParameterCount(); ++q)
            {
                auto* queue = block.changes.getParameterData(q);
                Steinberg::int32 offset = 0;
                double value = 0;
                if (queue->getPoint(queue->getPointCount() - 1, offset, value) == Steinberg::kResultOk)
                    knobs[slot(queue->getParameterId())] = float(value);
            }
            processAudio<float>(p, p, filter, rate, 2, n, knobs[0], knobs[1], knobs[2], knobs[3]);
        }
        return out;
    };
}

struct Row
{
    const char* name;
    KnobMove move;
    Signal signal;
};

ToneStack::BilinearDesign designAt(double rate, const double* knobs)
{
    using namespace ToneStack;
    return bilinearDesign(1 / rate, knobs[0], knobs[1], knobs[2], kC1, kC2, kC3, kR1, kR2, kR3,
                          kR4);
}

ToneStack::BilinearDesign between(const ToneStack::BilinearDesign& a,
                                  const ToneStack::BilinearDesign& b, double f)
{
    const auto at = [f](double x, double y) { return x + (y - x) * f; };
    return {at(a.a1, b.a1), at(a.a2, b.a2), at(a.a3, b.a3), at(a.b0, b.b0),
            at(a.b1, b.b1), at(a.b2, b.b2), at(a.b3, b.b3)};
}

// Random settings (a third of the knobs at an end of their travel) at every standard rate.
int stabilityTable()
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    const auto knob = [&] { return u(rng) < 0.3 ? (u(rng) < 0.5 ? 0.0 : 1.0) : u(rng); };
    std::printf("%8s %10s %16s\n", "rate", "designs", "outermost pole");
    for (double rate : {8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0,
                        384000.0, 768000.0})
    {
        long designs = 0;
        Testing::Extended worst = -1;
        for (int pair = 0; pair < 20000; ++pair)
        {
            double k[9];
            for (double& v : k)
                v = knob();
            const auto a = designAt(rate, k), b = designAt(rate, k + 3), c = designAt(rate, k + 6);
            for (int j = 1; j < 20; ++j)
                for (const auto& d : {between(a, b, j / 20.0), between(between(a, c, u(rng)), b, j / 20.0)})
                {
                    CoefficientSet<double> set;
                    set.a1 = d.a1, set.a2 = d.a2, set.a3 = d.a3;
                    set.b0 = d.b0, set.b1 = d.b1, set.b2 = d.b2, set.b3 = d.b3;
                    worst = std::max(worst, Testing::outermostPole(set));
                    ++designs;
                }
        }
        std::printf("%8.0f %10ld %16.3Lg\n", rate, designs, (long double)worst);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--stability") == 0)
        return stabilityTable();
    const Row rows[] = {
        {"High 1 -> 0, one step (noise, blocks of 256)", {kHighId, 1, 0, 0, 256, 0}, Signal::Noise},
        {"High 0.5 -> 0.4, one step (noise, blocks of 256)", {kHighId, 0.5, 0.4, 0, 256, 0}, Signal::Noise},
        {"Mid 1 -> 0, one step (noise, blocks of 256)", {kMidId, 1, 0, 0, 256, 0}, Signal::Noise},
        {"High 1 -> 0 ramped over 1 s (low-passed noise, blocks of 512)", {kHighId, 1, 0, 1.0, 512, 0}, Signal::LowPassedNoise},
        {"High 0 -> 1 ramped over 0.1 s (noise, blocks of 512)", {kHighId, 0, 1, 0.1, 512, 0}, Signal::Noise},
        {"Low 0 -> 1, one step (noise, blocks of 256)", {kLowId, 0, 1, 0, 256, 0}, Signal::Noise},
        {"Low 1 -> 0, one step (noise, blocks of 256)", {kLowId, 1, 0, 0, 256, 0}, Signal::Noise},
        {"Gain 0.25 -> 1, one step (noise, blocks of 256)", {kGainId, 0.25, 1, 0, 256, 0}, Signal::Noise},
        {"High 1 -> 0, one step (1 kHz sine, step)", {kHighId, 1, 0, 0, 256, 0}, Signal::Sine},
        {"Mid 0 -> 1, one step (1 kHz sine, step)", {kMidId, 0, 1, 0, 256, 0}, Signal::Sine},
        {"Gain 1 -> 0.25, one step (1 kHz sine, step)", {kGainId, 1, 0.25, 0, 256, 0}, Signal::Sine},
    };
    std::printf("%-66s %8s %22s %22s\n", "move", "rate", "plain form", "plug-in");
    for (const Row& row : rows)
        for (double rate : {48000.0, 192000.0})
        {
            KnobMove move = row.move;
            move.rate = rate;
            const MoveFigures plain = measureMove(move, row.signal, plainFormRunner());
            const MoveFigures ours = measureMove(move, row.signal, processorRunner());
            std::printf("%-66s %8.0f   x%8.3g (%+6.1f dB)   x%8.3g (%+6.1f dB)\n", row.name, rate,
                        plain.ratio(), plain.decibels(), ours.ratio(), ours.decibels());
        }
    return 0;
}
