#include "plugprocessor.h"

#include "audioprocess.h"
#include "componentstate.h"
#include "plugids.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
        if (out.buffers[ch] == input || writtenBefore(out, ch))
            continue;
        if (copyInput && input)
            std::memcpy(out.buffers[ch], input, bytes);
        else
            std::memset(out.buffers[ch], 0, bytes);
    }
}

} // namespace

PlugProcessor::PlugProcessor()
{
    setControllerClass(MyControllerUID);
}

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

// One history per channel of the negotiated layout (at least stereo), so any layout that is
// the same on both sides is filtered without reading past the histories.
tresult PLUGIN_API PlugProcessor::setActive(TBool state)
{
    if (state)
    {
        int32 channels = 2;
        if (AudioBus* bus = getAudioInput(0))
            channels = std::max(channels, SpeakerArr::getChannelCount(bus->getArrangement()));
        auto fresh = std::make_unique<Filter>();
        fresh->states.resize(static_cast<size_t>(channels));
        filter = std::move(fresh);
    }
    else
    {
        filter.reset();
    }
    return AudioEffect::setActive(state);
}

void PlugProcessor::applyParameterChanges(IParameterChanges& changes)
{
    const int32 queueCount = changes.getParameterCount();
    for (int32 index = 0; index < queueCount; ++index)
    {
        IParamValueQueue* queue = changes.getParameterData(index);
        if (!queue)
            continue;
        const int32 pointCount = queue->getPointCount();
        int32 sampleOffset = 0;
        ParamValue value = 0;
        // A value that is not a finite number is dropped: the field keeps its last good one.
        if (pointCount <= 0 || queue->getPoint(pointCount - 1, sampleOffset, value) != kResultOk ||
            !std::isfinite(value))
            continue;
        switch (queue->getParameterId())
        {
        case kBypassId:
            bypass.store(value > 0.5, std::memory_order_relaxed);
            break;
        case kLowId:
            low.store(value, std::memory_order_relaxed);
            break;
        case kMidId:
            mid.store(value, std::memory_order_relaxed);
            break;
        case kHighId:
            high.store(value, std::memory_order_relaxed);
            break;
        case kGainId:
            gain.store(value, std::memory_order_relaxed);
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
}

tresult PLUGIN_API PlugProcessor::process(ProcessData& data)
{
    if (data.inputParameterChanges)
        applyParameterChanges(*data.inputParameterChanges);
    if (data.numOutputs <= 0 || !data.outputs)
        return kResultOk;

    // Without an input bus the outputs have nothing to pass on and are cleared.
    AudioBusBuffers* inBus = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
    AudioBusBuffers& outBus = data.outputs[0];
    const BusChannels in = channelsOf(inBus);
    const BusChannels out = channelsOf(&outBus);
    const int32 numSamples = std::max(data.numSamples, int32(0));
    // The block's own sample size: a host may hand over 64-bit blocks that set-up refused.
    const size_t blockBytes =
        (data.symbolicSampleSize == kSample32 ? sizeof(Sample32) : sizeof(Sample64)) *
        static_cast<size_t>(numSamples);

    if (inBus && everyChannelSilent(*inBus))
    {
        outBus.silenceFlags = inBus->silenceFlags;
        passOrClear(in, out, 0, blockBytes, false);
        return kResultOk;
    }

    const bool engaged =
        !bypass.load(std::memory_order_relaxed) && on.load(std::memory_order_relaxed) != 0;
    if (!engaged || !filter)
    {
        passOrClear(in, out, 0, blockBytes, true);
        return kResultOk;
    }

    // Channels with an input, an output and a history are filtered; a block of no samples
    // touches no buffer but still brings the design up to date.
    const int32 filtered =
        numSamples > 0 ? std::min({in.count, out.count, static_cast<int32>(filter->states.size())})
                       : 0;
    const float l = float(low.load(std::memory_order_relaxed));
    const float m = float(mid.load(std::memory_order_relaxed));
    const float h = float(high.load(std::memory_order_relaxed));
    const float g = float(gain.load(std::memory_order_relaxed));
    const Voicing& selected = voicingAt(voicing.load(std::memory_order_relaxed));
    if (data.symbolicSampleSize != kSample32)
        processAudio<Sample64>(reinterpret_cast<Sample64**>(in.buffers),
                               reinterpret_cast<Sample64**>(out.buffers), *filter, sampleRate,
                               filtered, numSamples, l, m, h, g, selected);
    else
        processAudio<Sample32>(reinterpret_cast<Sample32**>(in.buffers),
                               reinterpret_cast<Sample32**>(out.buffers), *filter, sampleRate,
                               filtered, numSamples, l, m, h, g, selected);
    passOrClear(in, out, filtered, blockBytes, true);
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
    if (readComponentState(*state, read) != ComponentState::kFieldCount || !read.knobsFinite())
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
