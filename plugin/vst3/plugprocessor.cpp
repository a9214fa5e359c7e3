#include "plugprocessor.h"

#include "componentstate.h"
#include "plugids.h"
#include "tail.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace Veldrane::Kelmora
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// One bus's channel buffers, of either sample size. A bus without a buffer array has no
// channels: hosts send one when a block only carries parameter changes.
struct BusChannels
{
    void** buffers = nullptr;
    int32 count = 0;
};

BusChannels channelsOf(AudioBusBuffers* bus)
{
    if (!bus || !bus->channelBuffers32 || bus->numChannels <= 0)
        return {};
    return {reinterpret_cast<void**>(bus->channelBuffers32), bus->numChannels};
}

// Hosts mark single channels silent (a hard-panned source on a stereo track): only a bus
// whose every channel is marked may skip the filter.
bool everyChannelSilent(const AudioBusBuffers& bus)
{
    if (bus.numChannels <= 0 || bus.numChannels > 64)
        return false;
    const uint64 all = bus.numChannels == 64 ? ~uint64(0) : (uint64(1) << bus.numChannels) - 1;
    return (bus.silenceFlags & all) == all;
}

// True when an output channel before `channel` uses its buffer, which then already holds
// that channel's content (a mono source fanned out to several channels in place).
bool writtenBefore(BusChannels out, int32 channel)
{
    return std::find(out.buffers, out.buffers + channel, out.buffers[channel]) !=
           out.buffers + channel;
}

// Gives output channels from `first` on defined content, whatever the host's buffers held:
// a copy of their input where `copyInput` and they have one, else zeros. Channels processed
// in place already hold their input, and a buffer keeps what its first channel put there.
void passOrClear(BusChannels in, BusChannels out, int32 first, size_t bytes, bool copyInput)
{
    if (bytes == 0)
        return;
    for (int32 ch = first; ch < out.count; ++ch)
    {
        void* input = ch < in.count ? in.buffers[ch] : nullptr;
        if (!out.buffers[ch] || out.buffers[ch] == input || writtenBefore(out, ch))
            continue;
        if (copyInput && input)
            std::memcpy(out.buffers[ch], input, bytes);
        else
            std::memset(out.buffers[ch], 0, bytes);
    }
}

// The longest ring-out of any voicing at `rate` (the voicing may change while the host plays),
// measured once per rate for the whole module: hosts set up many instances at the same rate.
// Called from set-up and construction, never from audio.
int32 tailAt(double rate)
{
    static std::mutex guard;
    static double measuredRate = 0;
    static int32 measured = 0;
    const std::lock_guard<std::mutex> lock(guard);
    if (rate != measuredRate)
    {
        measured = longestToneStackTailSamples(rate);
        measuredRate = rate;
    }
    return measured;
}

} // namespace

PlugProcessor::PlugProcessor() : tailSamples(tailAt(sampleRate))
{
    setControllerClass(MyControllerUID);
}

// The channels of one block as the filter sees them.
struct PlugProcessor::Channels
{
    BusChannels in, out;
    int32 filtered; // channels with an input, an output and a history
};

FUnknown* PlugProcessor::createInstance(void* /*context*/)
{
    return static_cast<IAudioProcessor*>(new PlugProcessor());
}

tresult PLUGIN_API PlugProcessor::initialize(FUnknown* context)
{
    if (AudioEffect::initialize(context) != kResultOk)
        return kResultFalse;
    addAudioInput(STR16("AudioInput"), SpeakerArr::kStereo);
    addAudioOutput(STR16("AudioOutput"), SpeakerArr::kStereo);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                     SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns != 1 || numOuts != 1 || !inputs || !outputs || inputs[0] != outputs[0])
        return kResultFalse;
    AudioEffect::setBusArrangements(inputs, 1, outputs, 1);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::setupProcessing(ProcessSetup& setup)
{
    sampleRate = setup.sampleRate;
    tailSamples = tailAt(sampleRate);
    sendSampleRate();
    return AudioEffect::setupProcessing(setup);
}

// The controller's response display has no other source for the processing rate.
void PlugProcessor::sendSampleRate()
{
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return;
    message->setMessageID(kSampleRateMessageId);
    if (IAttributeList* attributes = message->getAttributes())
        attributes->setFloat(kSampleRateValueAttr, sampleRate);
    sendMessage(message);
}

// The filter's own decay: hosts keep calling process() this long after the input falls silent.
uint32 PLUGIN_API PlugProcessor::getTailSamples()
{
    return uint32(tailSamples);
}

// One history per channel of the negotiated layout (at least stereo), so any layout that is
// the same on both sides is filtered without reading past the histories.
tresult PLUGIN_API PlugProcessor::setActive(TBool state)
{
    if (state)
    {
        int32 channels = 2;
        if (AudioBus* bus = getAudioInput(0))
            channels = std::max(channels, SpeakerArr::getChannelCount(bus->getArrangement()));
        auto fresh = std::make_unique<GlidingFilter>();
        fresh->setChannelCount(static_cast<size_t>(channels));
        const size_t samples = static_cast<size_t>(channels) * kChunk;
        silence.assign(samples, 0.0);
        scratch.assign(samples, 0.0);
        chunkIn.assign(static_cast<size_t>(channels), nullptr);
        chunkOut.assign(static_cast<size_t>(channels), nullptr);
        chunkWet.assign(static_cast<size_t>(channels), nullptr);
        fade.setSampleRate(sampleRate);
        fadeStarted = false;
        filter = std::move(fresh);
    }
    else
    {
        filter.reset();
    }
    return AudioEffect::setActive(state);
}

void PlugProcessor::apply(const ParameterPoint& point)
{
    const double value = point.value;
    const double knob = knobInRange(value);
    switch (point.tag)
    {
    case kBypassId:
        bypass.store(value > 0.5, std::memory_order_relaxed);
        break;
    case kLowId:
        low.store(knob, std::memory_order_relaxed);
        break;
    case kMidId:
        mid.store(knob, std::memory_order_relaxed);
        break;
    case kHighId:
        high.store(knob, std::memory_order_relaxed);
        break;
    case kGainId:
        gain.store(knob, std::memory_order_relaxed);
        break;
    case kOnId:
        on.store(value > 0 ? 1 : 0, std::memory_order_relaxed);
        break;
    case kVoicingId:
        voicing.store(voicingFromNormalized(value), std::memory_order_relaxed);
        break;
    default:
        break;
    }
}

bool PlugProcessor::engaged() const
{
    return !bypass.load(std::memory_order_relaxed) && on.load(std::memory_order_relaxed) != 0;
}

// A span between two parameter points, in chunks the scratch buffers hold.
void PlugProcessor::filterSpan(const Channels& io, int32_t offset, int32_t n, bool silentInput,
                               bool doubles)
{
    for (int32_t done = 0; done < n; done += kChunk)
    {
        const int32_t part = std::min(kChunk, n - done);
        if (doubles)
            filterChunk<Sample64>(io, offset + done, part, silentInput);
        else
            filterChunk<Sample32>(io, offset + done, part, silentInput);
    }
}

// The filter runs whether the effect is in or out, so that switching it back in meets a
// history of the music just played; its output is faded against the dry input at a switch.
// A channel without input filters silence; one without output is filtered into scratch.
template <typename SampleType>
void PlugProcessor::filterChunk(const Channels& io, int32_t offset, int32_t n, bool silentInput)
{
    auto* zeros = reinterpret_cast<SampleType*>(silence.data());
    auto* wet = reinterpret_cast<SampleType*>(scratch.data());
    auto** in = reinterpret_cast<SampleType**>(chunkIn.data());
    auto** out = reinterpret_cast<SampleType**>(chunkOut.data());
    auto** faded = reinterpret_cast<SampleType**>(chunkWet.data());
    for (int32 ch = 0; ch < io.filtered; ++ch)
    {
        auto* input = static_cast<SampleType*>(io.in.buffers[ch]);
        auto* output = static_cast<SampleType*>(io.out.buffers[ch]);
        in[ch] = silentInput || !input ? zeros + size_t(ch) * kChunk : input + offset;
        out[ch] = output ? output + offset : nullptr;
        faded[ch] = wet + size_t(ch) * kChunk;
    }
    const bool allOut = std::all_of(out, out + io.filtered, [](SampleType* p) { return p; });
    fade.fadeTo(engaged());
    SampleType** target = fade.wetSettled() && allOut ? out : faded;
    processAudio<SampleType>(in, target, *filter, sampleRate, io.filtered, n,
                             float(low.load(std::memory_order_relaxed)),
                             float(mid.load(std::memory_order_relaxed)),
                             float(high.load(std::memory_order_relaxed)),
                             float(gain.load(std::memory_order_relaxed)),
                             voicingAt(voicing.load(std::memory_order_relaxed)));
    if (target != out)
        for (int32 ch = 0; ch < io.filtered; ++ch)
        {
            if (!out[ch])
                continue;
            if (fade.wetSettled())
                std::memcpy(out[ch], faded[ch], sizeof(SampleType) * size_t(n));
            else if (fade.settled())
            {
                if (out[ch] != in[ch])
                    std::memcpy(out[ch], in[ch], sizeof(SampleType) * size_t(n));
            }
            else
                fade.mix(in[ch], faded[ch], out[ch], n);
        }
    fade.advance(n);
}

tresult PLUGIN_API PlugProcessor::process(ProcessData& data)
{
    ParameterPoints points;
    if (data.inputParameterChanges)
        points.gather(*data.inputParameterChanges, std::max(data.numSamples, int32(0)));
    size_t applied = 0;
    const auto applyUpTo = [&](int32_t offset)
    {
        for (; applied < points.size() && points[applied].offset <= offset; ++applied)
            apply(points[applied]);
    };
    const auto applyAll = [&] { applyUpTo(INT32_MAX); };

    if (data.numOutputs <= 0 || !data.outputs)
    {
        applyAll();
        return kResultOk;
    }

    // Without an input bus the outputs have nothing to pass on and are cleared.
    AudioBusBuffers* inBus = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
    AudioBusBuffers& outBus = data.outputs[0];
    const BusChannels in = channelsOf(inBus);
    const BusChannels out = channelsOf(&outBus);
    const int32 numSamples = std::max(data.numSamples, int32(0));
    // The block's own sample size: a host may hand over 64-bit blocks that set-up refused.
    const bool doubles = data.symbolicSampleSize != kSample32;
    const size_t blockBytes =
        (doubles ? sizeof(Sample64) : sizeof(Sample32)) * static_cast<size_t>(numSamples);
    const bool silentInput = inBus && everyChannelSilent(*inBus);

    if (filter && !fadeStarted && numSamples > 0)
    {
        applyUpTo(0);
        fade.settleAt(engaged());
        fadeStarted = true;
    }
    // Silence that meets a filter at rest: nothing to ring out, nothing to fade.
    if (silentInput && (!filter || (filter->atRest() && fade.settled())))
    {
        applyAll();
        outBus.silenceFlags = inBus->silenceFlags;
        passOrClear(in, out, 0, blockBytes, false);
        return kResultOk;
    }
    if (!filter)
    {
        applyAll();
        passOrClear(in, out, 0, blockBytes, true);
        return kResultOk;
    }

    const Channels io{
        in, out,
        numSamples > 0 ? std::min({in.count, out.count, static_cast<int32>(filter->states.size())})
                       : 0};
    if (numSamples == 0)
    {
        // No sample to touch, but the design is brought up to date.
        applyAll();
        if (engaged())
            filterChunk<Sample32>(io, 0, 0, false);
        return kResultOk;
    }
    for (int32_t offset = 0; offset < numSamples;)
    {
        applyUpTo(offset);
        const int32_t end = applied < points.size() ? std::clamp<int32_t>(points[applied].offset,
                                                                          offset + 1, numSamples)
                                                    : numSamples;
        filterSpan(io, offset, end - offset, silentInput, doubles);
        offset = end;
    }
    applyAll();
    // Rung out below -120 dB: the histories go to exact zero and the next silent block is
    // silent, as on a fresh instance.
    if (silentInput && filter->decayedBelow(kTailFloor))
        filter->silence();
    passOrClear(in, out, io.filtered, blockBytes, !silentInput);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::getState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    writeComponentState(*state, {float(low.load(std::memory_order_relaxed)),
                                 float(mid.load(std::memory_order_relaxed)),
                                 float(high.load(std::memory_order_relaxed)),
                                 float(gain.load(std::memory_order_relaxed)),
                                 on.load(std::memory_order_relaxed) != 0 ? 1 : 0,
                                 bypass.load(std::memory_order_relaxed) ? 1 : 0});
    writeVoicingIndex(*state, voicing.load(std::memory_order_relaxed));
    return kResultOk;
}

// All six values or none: a truncated stream, or one holding a knob that is not a finite
// number, leaves the processor as it was. A state without a voicing index, or with one this
// version does not know, selects the original network.
tresult PLUGIN_API PlugProcessor::setState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    ComponentState read;
    if (!readUsableComponentState(*state, read))
        return kResultFalse;
    const int32 voicingIndex = readVoicingIndex(*state);

    low.store(read.low, std::memory_order_relaxed);
    mid.store(read.mid, std::memory_order_relaxed);
    high.store(read.high, std::memory_order_relaxed);
    gain.store(read.gain, std::memory_order_relaxed);
    on.store(switchIsSet(read.on) ? 1 : 0, std::memory_order_relaxed);
    bypass.store(switchIsSet(read.bypass), std::memory_order_relaxed);
    voicing.store(voicingIndex, std::memory_order_relaxed);
    return kResultOk;
}

} // namespace Veldrane::Kelmora
