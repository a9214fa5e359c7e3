// What a knob move does to the sound, through the processor as a host drives it, beside the
// plain form that designs once a block and applies the new coefficients to the old history:
// the output's peak on noise, and the largest sample step on a 1 kHz sine, against the larger
// figure of the two settings held steady; then switching and silence. With --stability instead: the
// outermost pole of designs on the straight line between two settings, and between that line and a
// third, which the filter passes through while it glides. With --response: switching Response.

#include "knobmoves.h"

#include "audioprocess.h"
#include "plugids.h"
#include "poles.h"
#include "voicings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;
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
        const auto slot = [](ParamID t) {
            return t == kLowId ? 0 : t == kMidId ? 1 : t == kHighId ? 2 : 3;
        };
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
                if (queue->getPoint(queue->getPointCount() - 1, offset, value) ==
                    Steinberg::kResultOk)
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
    for (double rate :
         {8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0})
    {
        long designs = 0;
        Harness::Extended worst = -1;
        for (int pair = 0; pair < 20000; ++pair)
        {
            double k[9];
            for (double& v : k)
                v = knob();
            const auto a = designAt(rate, k), b = designAt(rate, k + 3), c = designAt(rate, k + 6);
            for (int j = 1; j < 20; ++j)
                for (const auto& d :
                     {between(a, b, j / 20.0), between(between(a, c, u(rng)), b, j / 20.0)})
                {
                    CoefficientSet<double> set;
                    set.a1 = d.a1, set.a2 = d.a2, set.a3 = d.a3;
                    set.b0 = d.b0, set.b1 = d.b1, set.b2 = d.b2, set.b3 = d.b3;
                    worst = std::max(worst, Harness::outermostPole(set));
                    ++designs;
                }
        }
        std::printf("%8.0f %10ld %16.3Lg\n", rate, designs, (long double)worst);
    }
    return 0;
}

// Runs `s` from `start` for `frames` through `h` in blocks of 512, in place; `change` goes with
// the first block, `silent` flags every block's input silent.
void feed(ProcessorRig& h, Stereo& s, int start, int frames, ParamID tag = 0,
          double value = 0, bool silent = false)
{
    for (int at = start; at < start + frames; at += 512)
    {
        const int n = std::min(512, start + frames - at);
        Block block({s.left.data() + at, s.right.data() + at},
                    {s.left.data() + at, s.right.data() + at}, n);
        if (tag != 0 && at == start)
            block.set(tag, {value});
        if (silent)
            block.input.silenceFlags = 0b11;
        h.run(block);
    }
}

// Switching the effect out and in on a 1 kHz sine (Low 1, High 0, 48 kHz), and flagged
// silence after an 80 Hz tone (Low 1): the largest sample step against the steady one, and
// what is left of the old signal when audio returns.
void switchesAndSilence()
{
    const double rate = 48000;
    const int second = 48000;
    {
        const Stereo dry = sine(1000, 0.5, rate, 4 * second);
        Stereo steady = dry, switched = dry;
        ProcessorRig never(false), h(false);
        startAt(never, rate, {{kLowId, 1.0}, {kHighId, 0.0}});
        startAt(h, rate, {{kLowId, 1.0}, {kHighId, 0.0}});
        feed(never, steady, 0, 4 * second);
        feed(h, switched, 0, second);
        feed(h, switched, second, 2 * second, kBypassId, 1.0);
        feed(h, switched, 3 * second, second, kBypassId, 0.0);
        const double steadyStep = std::max(largestStep(steady.left, second / 2, 4 * second),
                                           largestStep(dry.left, 0, 4 * second));
        std::printf("bypass in and out, 1 kHz sine: largest step %.4f, steady %.4f (x%.3g)\n",
                    largestStep(switched.left, second / 2, 4 * second), steadyStep,
                    largestStep(switched.left, second / 2, 4 * second) / steadyStep);
        // Once the 10 ms fade is over, against the output never switched out.
        double peakBack = 0, peakSteady = 0, off = 0;
        for (size_t i = 3 * second + 480; i < size_t(3 * second + 4096); ++i)
        {
            peakBack = std::max(peakBack, std::fabs(double(switched.left[i])));
            peakSteady = std::max(peakSteady, std::fabs(double(steady.left[i])));
            off = std::max(off, std::fabs(double(switched.left[i]) - double(steady.left[i])));
        }
        std::printf("back after 2 s bypassed, once faded in: peak %+.2f dB over the steady output, "
                    "%.3g off it\n",
                    20 * std::log10(peakBack / peakSteady), off);
    }
    {
        ProcessorRig h(false);
        startAt(h, rate, {{kLowId, 1.0}});
        Stereo tone = sine(80, 1.0, rate, second);
        feed(h, tone, 0, second);
        const int tail = int(h.processor->getTailSamples());
        Stereo quiet{std::vector<float>(size_t(tail + 512), 0.0f),
                     std::vector<float>(size_t(tail + 512), 0.0f)};
        feed(h, quiet, 0, tail + 512, 0, 0, true);
        const double steadyStep = largestStep(tone.left, second / 2, second);
        std::printf("80 Hz tone, then flagged silence: step %.4f at the silence, steady %.4f; "
                    "tail %d samples (%.0f ms)\n",
                    std::fabs(double(quiet.left[0]) - double(tone.left.back())), steadyStep, tail,
                    1000.0 * tail / rate);
        Stereo back = sine(80, 1.0, rate, 4096), fresh = back;
        feed(h, back, 0, 4096);
        ProcessorRig f(false);
        startAt(f, rate, {{kLowId, 1.0}});
        feed(f, fresh, 0, 4096);
        double off = 0;
        for (size_t i = 0; i < back.left.size(); ++i)
            off = std::max(off, std::fabs(double(back.left[i]) - double(fresh.left[i])));
        std::printf("the tone back after the tail: %.3g off a fresh instance\n", off);
    }
}

// Moves into, out of and around the Low 0 / Mid 1 corner, with Mid at 1 throughout, at
// 48 kHz in blocks of 64: each change at its moment, the output's peak (noise) or largest step
// (sine) against the largest of the settings it passes through, each held steady.
void cornerMoves()
{
    struct Change
    {
        double seconds;
        ParamID tag;
        double value;
    };
    struct Scenario
    {
        const char* name;
        std::vector<Change> changes;
    };
    const double t0 = 0.3;
    std::vector<Change> toggling;
    for (int k = 0; k < 25; ++k)
        toggling.push_back({t0 + 0.002 * k, kLowId, k % 2 ? 1.0 : 0.001});
    const Scenario scenarios[] = {
        {"Low 0.5 -> 0, back to 1 after 10 ms", {{t0, kLowId, 0}, {t0 + 0.010, kLowId, 1}}},
        {"Low 0.5 -> 0, back to 0.5 after 15 ms", {{t0, kLowId, 0}, {t0 + 0.015, kLowId, 0.5}}},
        {"Low 0.5 -> 0, voicing 5 after 10 ms",
         {{t0, kLowId, 0}, {t0 + 0.010, kVoicingId, voicingToNormalized(5)}}},
        {"Low 0.001 <-> 1 every 2 ms", toggling},
        {"Low 1 -> 0.001, one step", {{0, kLowId, 1}, {t0, kLowId, 0.001}}},
    };
    const double rate = 48000;
    const int frames = int(rate * 0.6);
    const int32_t blockSize = 64;
    const auto automationOf = [rate](const std::vector<Change>& changes) -> Automation
    {
        return [changes, rate](Block& block, int32_t start, int32_t n)
        {
            for (const Change& c : changes)
            {
                const int32_t at = int32_t(std::lround(c.seconds * rate)) - start;
                if (at >= 0 && at < n)
                {
                    Steinberg::int32 index = 0;
                    block.changes.addParameterData(c.tag, index)->addPoint(at, c.value, index);
                }
            }
        };
    };
    std::printf("%-44s %14s %14s %14s\n", "near the corner, Mid 1 (48 kHz, blocks of 64)", "noise",
                "low-passed", "1 kHz sine");
    for (const Scenario& s : scenarios)
    {
        std::printf("%-44s", s.name);
        for (Signal kind : {Signal::Noise, Signal::LowPassedNoise, Signal::Sine})
        {
            const Stereo input{testSignal(kind, rate, frames, 1),
                               testSignal(kind, rate, frames, 2)};
            const size_t from = size_t(rate * (t0 - 0.05));
            const auto figure = [&](const Stereo& out)
            { return kind == Signal::Sine ? largestStepFrom(out, from) : peakFrom(out, from); };
            Settings held = {{kMidId, 1.0}};
            double steady = 0;
            for (const Change& c : s.changes)
            {
                held.push_back({c.tag, c.value});
                steady = std::max(steady, figure(runThroughProcessor(input, rate, blockSize, held,
                                                                     nullptr)));
            }
            const double moving = figure(runThroughProcessor(
                input, rate, blockSize, {{kMidId, 1.0}}, automationOf(s.changes)));
            std::printf("    %+7.2f dB  ", 20 * std::log10(moving / steady));
        }
        std::printf("\n");
    }
}

// Switching Response while noise or a 1 kHz sine plays, both ways, at settings where the two
// designs differ most, at the Low 0 / Mid 1 corner and on far voicings: the peak or the largest
// step after the switch against the larger of the two responses held.
void responseSwitches()
{
    struct Held
    {
        const char* name;
        Settings settings;
    };
    const Held helds[] = {
        {"defaults", {}},
        {"Low 1, Mid 0, High 1", {{kLowId, 1.0}, {kMidId, 0.0}, {kHighId, 1.0}}},
        {"Low 0, Mid 1 (the corner)", {{kLowId, 0.0}, {kMidId, 1.0}}},
        {"Small Chime '58", {{kVoicingId, voicingToNormalized(11)}}},
        {"Vintage Bright '62, High 1", {{kVoicingId, voicingToNormalized(25)}, {kHighId, 1.0}}},
    };
    std::printf("%-30s %-20s %8s %14s %14s\n", "switching Response (blocks of 256)", "direction",
                "rate", "noise", "1 kHz sine");
    for (const Held& held : helds)
        for (double rate : {44100.0, 48000.0, 192000.0})
            for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}})
            {
                const KnobMove move{kResponseId, from, to, 0.0, 256, rate};
                const Runner run = processorRunnerHolding(held.settings);
                const MoveFigures noise = measureMove(move, Signal::Noise, run);
                const MoveFigures tone = measureMove(move, Signal::Sine, run);
                std::printf("%-30s %-20s %8.0f %+11.2f dB %10sx%.3f\n", held.name,
                            from == 0 ? "Classic -> Circuit" : "Circuit -> Classic", rate,
                            noise.decibels(), "", tone.ratio());
            }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--stability") == 0)
        return stabilityTable();
    if (argc > 1 && std::strcmp(argv[1], "--response") == 0)
    {
        responseSwitches();
        return 0;
    }
    const Row rows[] = {
        {"High 1 -> 0, one step (noise, blocks of 256)", {kHighId, 1, 0, 0, 256, 0}, Signal::Noise},
        {"High 0.5 -> 0.4, one step (noise, blocks of 256)",
         {kHighId, 0.5, 0.4, 0, 256, 0},
         Signal::Noise},
        {"Mid 1 -> 0, one step (noise, blocks of 256)", {kMidId, 1, 0, 0, 256, 0}, Signal::Noise},
        {"High 1 -> 0 ramped over 1 s (low-passed noise, blocks of 512)",
         {kHighId, 1, 0, 1.0, 512, 0},
         Signal::LowPassedNoise},
        {"High 0 -> 1 ramped over 0.1 s (noise, blocks of 512)",
         {kHighId, 0, 1, 0.1, 512, 0},
         Signal::Noise},
        {"Low 0 -> 1, one step (noise, blocks of 256)", {kLowId, 0, 1, 0, 256, 0}, Signal::Noise},
        {"Low 1 -> 0, one step (noise, blocks of 256)", {kLowId, 1, 0, 0, 256, 0}, Signal::Noise},
        {"Gain 0.25 -> 1, one step (noise, blocks of 256)",
         {kGainId, 0.25, 1, 0, 256, 0},
         Signal::Noise},
        {"High 1 -> 0, one step (1 kHz sine, step)", {kHighId, 1, 0, 0, 256, 0}, Signal::Sine},
        {"Mid 0 -> 1, one step (1 kHz sine, step)", {kMidId, 0, 1, 0, 256, 0}, Signal::Sine},
        {"Gain 1 -> 0.25, one step (1 kHz sine, step)",
         {kGainId, 1, 0.25, 0, 256, 0},
         Signal::Sine},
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
    std::printf("\n");
    cornerMoves();
    std::printf("\n");
    switchesAndSilence();
    return 0;
}
