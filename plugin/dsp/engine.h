#pragma once

#include "glide.h"
#include "parameters.h"
#include "samplerates.h"
#include "switchfade.h"
#include "tail.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Veldrane::Kelmora
{

// One block of audio as a host hands it over. Any pointer may be null: an inactive bus, a port
// left unconnected. Outputs may be the inputs (in place), and several channels may share one
// buffer (a mono source on both sides).
template <typename SampleType> struct AudioBlock
{
    SampleType* const* inputs = nullptr;
    int32_t inputCount = 0;
    SampleType* const* outputs = nullptr;
    int32_t outputCount = 0;
    int32_t frames = 0;
    uint64_t silentInputs = 0; // bit c: the host marks input channel c silent
};

// The whole plug-in as sound: the tone stack with its gliding design, the crossfade of On and
// Bypass, silence and the tail, behind the shape every format shares: prepare, set, process,
// tail, reset. Formats only translate their calls into these.
//
// Parameter changes take effect at their block offsets to within kControlPeriod samples: the
// design follows at that control rate (a host's point every sample costs a redesign every
// kControlPeriod samples), while every value reaches the engine's state exactly and the last
// one a block brings always wins.
//
// Threads: prepare, release and reset while no block runs (a host's set-up and activation);
// set and process on the audio thread, which they never block: nothing is allocated, locked or
// sent there. setValue and value from any thread: the values of record are relaxed atomics,
// since hosts restore a saved state from their UI thread while audio runs.
class Engine
{
public:
    static constexpr int32_t kControlPeriod = 32;
    // Control periods a block may have changes in; points later than 8192 frames into a block
    // count as its last period's.
    static constexpr int32_t kPeriods = 256;
    // The longest run filtered in one piece, and so the length of the scratch buffers; a host
    // that announces tiny blocks and sends long ones still gets runs of at least kMinChunk.
    static constexpr int32_t kMaxChunk = 1024;
    static constexpr int32_t kMinChunk = 64;

    Engine()
    {
        for (const ParamInfo& info : kParams)
            values[size_t(info.param)].store(info.defaultValue, std::memory_order_relaxed);
    }

    // Sets the engine up for blocks of up to `maxFrames` on `channels` channels at `sampleRate`,
    // from silence. Refuses (answers false) a rate outside the range the filter is checked at;
    // the engine then passes its input through unfiltered.
    bool prepare(double sampleRate, int32_t maxFrames, int32_t channels)
    {
        const size_t count = size_t(std::max(channels, 1));
        chunk = std::clamp(maxFrames, kMinChunk, kMaxChunk);
        filter.setChannelCount(count);
        floats.allocate(count, size_t(chunk));
        doubles.allocate(count, size_t(chunk));
        prepared = true;
        reset();
        return setSampleRate(sampleRate);
    }
    // A new rate without new buffers, for hosts that set up again without deactivating: the
    // filter meets it afresh.
    bool setSampleRate(double sampleRate)
    {
        rate = sampleRate;
        running = prepared && sampleRateAccepted(rate);
        tail = running ? longestToneStackTailSamples(rate) : 0;
        fade.setSampleRate(running ? rate : 44100);
        return running;
    }
    void release()
    {
        prepared = running = false;
        filter.setChannelCount(0);
        floats = {};
        doubles = {};
    }
    // Back to silence, as after prepare: no history, no glide, no fade.
    void reset()
    {
        filter.silence();
        started = false;
        clearPoints();
    }

    // The value of record, normalized: what a saved state holds.
    double value(Param p) const { return values[size_t(p)].load(std::memory_order_relaxed); }
    // Sets the value of record from outside the audio thread; the next block takes it up. Values
    // that are not finite numbers are ignored.
    void setValue(Param p, double v)
    {
        if (std::isfinite(v))
            values[size_t(p)].store(normalized(p, v), std::memory_order_relaxed);
    }

    // A change `offset` frames into the next block. Values that are not finite numbers are
    // ignored. Audio thread.
    void set(Param p, double v, int32_t offset)
    {
        if (!std::isfinite(v))
            return;
        const int32_t period =
            std::clamp(offset, 0, kPeriods * kControlPeriod - 1) / kControlPeriod;
        points[size_t(period)][size_t(p)] = normalized(p, v);
        marks[size_t(period)] = uint8_t(marks[size_t(period)] | (1u << unsigned(p)));
        lastMarked = std::max(lastMarked, period);
    }

    // Runs one block and answers which output channels it left silent (bit c for channel c).
    template <typename SampleType> uint64_t process(const AudioBlock<SampleType>& io);

    // How long the filter rings on after the input falls silent, in samples: the longest of any
    // voicing and setting, since either may change while the host plays.
    int32_t tailSamples() const { return tail; }
    // The state of the filter, for whoever draws or checks what it runs.
    const GlidingFilter& toneFilter() const { return filter; }

private:
    // The settings a block runs with, as the filter reads them.
    struct Settings
    {
        float low, mid, high, gain;
        bool bypass, on;
        int32_t voicing;
        Response response;
    };

    // Per sample type: a zero input and a wet output per channel, and the pointer lists.
    template <typename SampleType> struct Scratch
    {
        std::vector<SampleType> zeros, wet;
        std::vector<SampleType*> in, out, target;

        void allocate(size_t channels, size_t frames)
        {
            zeros.assign(channels * frames, SampleType(0));
            wet.assign(channels * frames, SampleType(0));
            in.assign(channels, nullptr);
            out.assign(channels, nullptr);
            target.assign(channels, nullptr);
        }
    };
    template <typename SampleType> Scratch<SampleType>& scratch()
    {
        if constexpr (std::is_same_v<SampleType, float>)
            return floats;
        else
            return doubles;
    }

    static double normalized(Param p, double v)
    {
        switch (p)
        {
        case Param::Low:
        case Param::Mid:
        case Param::High:
        case Param::Gain:
            return double(knobInRange(v));
        default:
            return std::clamp(v, 0.0, 1.0);
        }
    }
    void takeUp(Param p, double v)
    {
        switch (p)
        {
        case Param::Bypass:
            settings.bypass = bypassFromNormalized(v);
            break;
        case Param::Low:
            settings.low = float(v);
            break;
        case Param::Mid:
            settings.mid = float(v);
            break;
        case Param::High:
            settings.high = float(v);
            break;
        case Param::Gain:
            settings.gain = float(v);
            break;
        case Param::On:
            settings.on = onFromNormalized(v);
            break;
        case Param::Voicing:
            settings.voicing = voicingFromNormalized(v);
            break;
        case Param::Response:
            settings.response = responseFromNormalized(v);
            break;
        }
    }
    void loadValues()
    {
        for (const ParamInfo& info : kParams)
            takeUp(info.param, value(info.param));
    }
    void applyPeriod(int32_t period)
    {
        const uint8_t mark = marks[size_t(period)];
        if (!mark)
            return;
        for (int p = 0; p < kParamCount; ++p)
            if (mark & (1u << unsigned(p)))
            {
                const double v = points[size_t(period)][size_t(p)];
                values[size_t(p)].store(v, std::memory_order_relaxed);
                takeUp(Param(p), v);
            }
        marks[size_t(period)] = 0;
    }
    void applyAll()
    {
        for (int32_t period = 0; period <= lastMarked; ++period)
            applyPeriod(period);
        lastMarked = -1;
    }
    void clearPoints()
    {
        marks.fill(0);
        lastMarked = -1;
    }
    // The frame at which the next period with changes starts, after `offset`; `frames` if none.
    int32_t nextChange(int32_t offset, int32_t frames) const
    {
        for (int32_t period = offset / kControlPeriod + 1;
             period <= lastMarked && period * kControlPeriod < frames; ++period)
            if (marks[size_t(period)])
                return period * kControlPeriod;
        return frames;
    }
    bool engaged() const { return !settings.bypass && settings.on; }

    template <typename SampleType>
    void filterSpan(const AudioBlock<SampleType>& io, int32_t channels, int32_t offset, int32_t n,
                    bool silentInput);
    template <typename SampleType>
    static void passOrClear(const AudioBlock<SampleType>& io, int32_t first, bool copyInput);

    GlidingFilter filter;
    SwitchFade fade;
    Scratch<float> floats;
    Scratch<double> doubles;
    std::array<std::atomic<double>, kParamCount> values;
    Settings settings{};
    std::array<std::array<double, kParamCount>, kPeriods> points{};
    std::array<uint8_t, kPeriods> marks{};
    int32_t lastMarked = -1;
    double rate = 44100;
    int32_t tail = 0;
    int32_t chunk = kMinChunk;
    bool prepared = false, running = false;
    bool started = false; // the first block after reset has nothing to fade from
};

namespace Detail
{

// Only a block whose every input channel is marked may skip the filter: hosts mark single
// channels silent (a hard-panned source on a stereo track).
template <typename SampleType> bool everyInputSilent(const AudioBlock<SampleType>& io)
{
    if (io.inputCount <= 0 || io.inputCount > 64)
        return false;
    const uint64_t all = io.inputCount == 64 ? ~uint64_t(0) : (uint64_t(1) << io.inputCount) - 1;
    return (io.silentInputs & all) == all;
}

inline uint64_t firstChannels(int32_t count)
{
    return count >= 64 ? ~uint64_t(0) : (uint64_t(1) << std::max(count, 0)) - 1;
}

} // namespace Detail

// Gives output channels from `first` on defined content, whatever the host's buffers held: a copy
// of their input where `copyInput` and they have one, else zeros. Channels processed in place
// already hold their input, and a buffer keeps what its first channel put there.
template <typename SampleType>
void Engine::passOrClear(const AudioBlock<SampleType>& io, int32_t first, bool copyInput)
{
    if (io.frames <= 0 || !io.outputs)
        return;
    const size_t bytes = sizeof(SampleType) * size_t(io.frames);
    for (int32_t ch = first; ch < io.outputCount; ++ch)
    {
        SampleType* out = io.outputs[ch];
        SampleType* input = io.inputs && ch < io.inputCount ? io.inputs[ch] : nullptr;
        if (!out || out == input || std::find(io.outputs, io.outputs + ch, out) != io.outputs + ch)
            continue;
        if (copyInput && input)
            std::memcpy(out, input, bytes);
        else
            std::memset(out, 0, bytes);
    }
}

template <typename SampleType> uint64_t Engine::process(const AudioBlock<SampleType>& io)
{
    const int32_t frames = std::max(io.frames, 0);
    const AudioBlock<SampleType> block{io.inputs,      io.inputCount, io.outputs,
                                       io.outputCount, frames,        io.silentInputs};
    loadValues();
    if (!running)
    {
        applyAll();
        passOrClear(block, 0, true);
        return 0;
    }
    if (!started && frames > 0)
    {
        applyPeriod(0);
        fade.settleAt(engaged());
        started = true;
    }
    const bool silentInput = Detail::everyInputSilent(block);
    // Silence that meets a filter at rest: nothing to ring out, nothing to fade.
    if (silentInput && filter.atRest() && fade.settled())
    {
        applyAll();
        passOrClear(block, 0, false);
        return Detail::firstChannels(block.outputCount);
    }
    const int32_t channels =
        block.inputs && block.outputs
            ? std::min({block.inputCount, block.outputCount, int32_t(filter.states.size())})
            : 0;
    for (int32_t offset = 0; offset < frames;)
    {
        applyPeriod(offset / kControlPeriod);
        const int32_t end = nextChange(offset, frames);
        filterSpan(block, channels, offset, end - offset, silentInput);
        offset = end;
    }
    applyAll();
    if (frames == 0 && engaged())
        filterSpan(block, channels, 0, 0, false); // no sample to touch, but the design is made
    // Rung out below -120 dB: the histories go to exact zero and the next silent block is
    // silent, as on a fresh instance.
    if (silentInput && filter.decayedBelow(kTailFloor))
        filter.silence();
    passOrClear(block, channels, !silentInput);
    return 0;
}

// The filter runs whether the effect is in or out, so that switching it back in meets a history
// of the music just played; its output is faded against the dry input at a switch. A channel
// without input filters silence; one without output is filtered into scratch.
template <typename SampleType>
void Engine::filterSpan(const AudioBlock<SampleType>& io, int32_t channels, int32_t offset,
                        int32_t n, bool silentInput)
{
    Scratch<SampleType>& s = scratch<SampleType>();
    int32_t done = 0;
    do
    {
        const int32_t part = std::min(chunk, n - done);
        const int32_t at = offset + done;
        bool allOut = true;
        for (int32_t ch = 0; ch < channels; ++ch)
        {
            SampleType* input = io.inputs[ch];
            SampleType* output = io.outputs[ch];
            s.in[size_t(ch)] = silentInput || !input ? &s.zeros[size_t(ch * chunk)] : input + at;
            s.out[size_t(ch)] = output ? output + at : nullptr;
            allOut = allOut && output;
        }
        fade.fadeTo(engaged());
        const bool direct = fade.wetSettled() && allOut;
        for (int32_t ch = 0; ch < channels; ++ch)
            s.target[size_t(ch)] = direct ? s.out[size_t(ch)] : &s.wet[size_t(ch * chunk)];
        filter.process(s.in.data(), s.target.data(), channels, 0, part, rate, settings.low,
                       settings.mid, settings.high, settings.gain, voicingAt(settings.voicing),
                       settings.response);
        if (!direct)
            for (int32_t ch = 0; ch < channels; ++ch)
            {
                SampleType* out = s.out[size_t(ch)];
                const SampleType* in = s.in[size_t(ch)];
                if (!out)
                    continue;
                if (fade.wetSettled())
                    std::memcpy(out, s.target[size_t(ch)], sizeof(SampleType) * size_t(part));
                else if (fade.settled())
                {
                    if (out != in)
                        std::memcpy(out, in, sizeof(SampleType) * size_t(part));
                }
                else
                    fade.mix(in, s.target[size_t(ch)], out, part);
            }
        fade.advance(part);
        done += part;
    } while (done < n);
}

} // namespace Veldrane::Kelmora
