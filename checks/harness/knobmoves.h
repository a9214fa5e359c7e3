#pragma once

#include "processorrig.h"

#include "plugids.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// What a musician hears while a knob moves, measured as the plug-in is driven by a host: the
// output's peak on noise and its largest sample-to-sample step on a sine, during a move,
// against the larger of the figures for the settings before and after, each held throughout.

struct KnobMove
{
    Steinberg::Vst::ParamID tag;
    double from, to;
    double rampSeconds; // 0: one step
    int32_t blockSize;
    double rate;
    int pointsPerBlock = 1; // spread evenly over each block the ramp covers
};

struct Stereo
{
    std::vector<float> left, right;
};

// The points a block gets: the values of `at(seconds)` where it changes within the block.
using Automation = std::function<void(Block& block, int32_t start, int32_t n)>;

using Settings = std::vector<std::pair<Steinberg::Vst::ParamID, double>>;

// Sets `h` up at `rate`, activates it and sends `settings` in a block without audio.
inline void startAt(ProcessorRig& h, double rate, const Settings& settings)
{
    h.setup(rate);
    h.processor->setActive(true);
    Block initial({}, {}, 0);
    for (const auto& [tag, value] : settings)
        initial.set(tag, {value});
    h.run(initial);
}

// Runs stereo `input` through a fresh processor at `rate` in blocks of `blockSize`, with
// `automate` adding each block's points; `settings` are sent before the first block.
inline Stereo runThroughProcessor(const Stereo& input, double rate, int32_t blockSize,
                                  const Settings& settings, const Automation& automate)
{
    ProcessorRig h(false);
    startAt(h, rate, settings);
    Stereo out{input.left, input.right};
    const int32_t frames = int32_t(input.left.size());
    for (int32_t start = 0; start < frames; start += blockSize)
    {
        const int32_t n = std::min(blockSize, frames - start);
        Block block({out.left.data() + start, out.right.data() + start},
                    {out.left.data() + start, out.right.data() + start}, n);
        if (automate)
            automate(block, start, n);
        h.run(block);
    }
    return out;
}

// Automation of one move starting at frame `at`: a step there, or a ramp of points spread over
// the blocks it covers, ending on the target.
inline Automation moveAutomation(const KnobMove& move, int32_t at)
{
    const int32_t rampFrames = int32_t(std::lround(move.rampSeconds * move.rate));
    return [move, at, rampFrames](Block& block, int32_t start, int32_t n)
    {
        if (start + n <= at || start > at + rampFrames)
            return;
        std::vector<std::pair<int32_t, double>> points;
        const auto valueAt = [&](int32_t frame)
        {
            if (rampFrames == 0 || frame >= at + rampFrames)
                return move.to;
            return move.from + (move.to - move.from) * double(frame - at) / rampFrames;
        };
        for (int k = 0; k < move.pointsPerBlock; ++k)
        {
            const int32_t offset = n * k / move.pointsPerBlock;
            const int32_t frame = std::max(start + offset, at);
            if (frame >= start + n)
                continue;
            points.push_back({frame - start, valueAt(frame)});
        }
        if (start <= at + rampFrames && at + rampFrames < start + n)
            points.push_back({at + rampFrames - start, move.to});
        Steinberg::int32 index = 0;
        auto* queue = block.changes.addParameterData(move.tag, index);
        for (const auto& [offset, value] : points)
            queue->addPoint(offset, value, index);
    };
}

inline double peakFrom(const Stereo& s, size_t first)
{
    double peak = 0;
    for (const std::vector<float>* c : {&s.left, &s.right})
        for (size_t i = first; i < c->size(); ++i)
            peak = std::max(peak, std::fabs(double((*c)[i])));
    return peak;
}

// The largest sample-to-sample step of `v` from `from` up to `to`.
inline double largestStep(const std::vector<float>& v, size_t from, size_t to)
{
    double step = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to && i < v.size(); ++i)
        step = std::max(step, std::fabs(double(v[i]) - double(v[i - 1])));
    return step;
}

inline double largestStepFrom(const Stereo& s, size_t first)
{
    return std::max(largestStep(s.left, first, s.left.size()),
                    largestStep(s.right, first, s.right.size()));
}

// The same sine on both channels.
inline Stereo sine(double hz, double amplitude, double rate, int frames)
{
    Stereo s;
    for (int i = 0; i < frames; ++i)
        s.left.push_back(float(amplitude * std::sin(6.283185307179586 * hz * i / rate)));
    s.right = s.left;
    return s;
}

struct MoveFigures
{
    double duringMove; // peak (noise) or largest step (sine) while and after the knob moves
    double steady;     // the larger of the same figure for the two settings held
    double ratio() const { return duringMove / steady; }
    double decibels() const { return 20 * std::log10(ratio()); }
};

// A run of `warmup` seconds at the old setting, the move, then enough time for it to settle;
// the figure counts from the end of the warm-up, when every history is full.
using Runner = std::function<Stereo(const Stereo& input, double rate, int32_t blockSize,
                                    Steinberg::Vst::ParamID tag, double settingBefore,
                                    const Automation& automate)>;

inline Runner processorRunner()
{
    return [](const Stereo& input, double rate, int32_t blockSize, Steinberg::Vst::ParamID tag,
              double before, const Automation& automate) {
        return runThroughProcessor(input, rate, blockSize, {{tag, before}}, automate);
    };
}

// The same with `held` sent before the move's own setting: a response, a corner, a voicing.
inline Runner processorRunnerHolding(Settings held)
{
    return [held](const Stereo& input, double rate, int32_t blockSize, Steinberg::Vst::ParamID tag,
                  double before, const Automation& automate)
    {
        Settings settings = held;
        settings.emplace_back(tag, before);
        return runThroughProcessor(input, rate, blockSize, settings, automate);
    };
}

inline MoveFigures measureMove(const KnobMove& move, Signal kind, const Runner& run,
                               double warmup = 0.3, double after = 0.3)
{
    const int32_t at = int32_t(std::lround(warmup * move.rate));
    const int frames = at + int(std::lround((move.rampSeconds + after) * move.rate));
    const Stereo input{testSignal(kind, move.rate, frames, 1),
                       testSignal(kind, move.rate, frames, 2)};
    const auto figure = [&](const Stereo& s)
    { return kind == Signal::Sine ? largestStepFrom(s, size_t(at)) : peakFrom(s, size_t(at)); };
    const double before =
        figure(run(input, move.rate, move.blockSize, move.tag, move.from, nullptr));
    const double afterFigure =
        figure(run(input, move.rate, move.blockSize, move.tag, move.to, nullptr));
    const double moving = figure(
        run(input, move.rate, move.blockSize, move.tag, move.from, moveAutomation(move, at)));
    return {moving, std::max(before, afterFigure)};
}

} // namespace Veldrane::Kelmora::Harness
