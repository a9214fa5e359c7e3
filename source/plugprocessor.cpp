/*
 * Audio component that keeps the parameter values in atomics, builds per-channel filter histories
 * on activation and filters one input bus into one output bus each block. process applies the
 * queued parameter changes first, then either zeroes silent input, copies the input through when
 * disengaged or inactive, or hands the block to processAudio. setupProcessing records the rate and
 * sends it to the controller. getState and setState write and read the six values through the
 * component-state helpers. All loads and stores are relaxed: each value is atomic, but no order
 * between different values is kept.
 */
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

PlugProcessor::PlugProcessor()
{
    // Names the controller class the host pairs with this component.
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
    // Exactly one bus on each side with identical arrangements; anything else is refused. The null
    // checks come before inputs[0] is read.
    if (numIns != 1 || numOuts != 1 || !inputs || !outputs || inputs[0] != outputs[0])
        return kResultFalse;
    // The base class's result is not passed on; kResultOk is returned once the arrangements are
    // accepted.
    AudioEffect::setBusArrangements(inputs, 1, outputs, 1);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::setupProcessing(ProcessSetup& setup)
{
    // Stored before sending, so the message carries the new rate.
    sampleRate = setup.sampleRate;
    sendSampleRate();
    return AudioEffect::setupProcessing(setup);
}

// The controller's response display has no other source for the processing rate.
void PlugProcessor::sendSampleRate()
{
    // owned() adopts the reference allocateMessage returns, so the IPtr releases the message when
    // it goes out of scope.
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
        // At least two histories: a mono arrangement still gets 2, a 5.1 arrangement gets 6.
        int32 channels = 2;
        if (AudioBus* bus = getAudioInput(0))
            channels = std::max(channels, SpeakerArr::getChannelCount(bus->getArrangement()));
        // Each activation starts from a new filter, so no history survives from an earlier
        // activation.
        auto fresh = std::make_unique<Filter>();
        fresh->states.resize(static_cast<size_t>(channels));
        filter = std::move(fresh);
    }
    else
    {
        // Without a filter, process copies input to output until the next activation.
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
        // Only the last point of each queue is applied, for the whole block: earlier points and
        // the sample offset are ignored, so a ramp within one block lands at its final value.
        ParamValue value = 0;
        // A value that is not a finite number is dropped: the field keeps its last good one.
        if (pointCount <= 0 || queue->getPoint(pointCount - 1, sampleOffset, value) != kResultOk ||
            !std::isfinite(value))
            continue;
        switch (queue->getParameterId())
        {
        case kBypassId:
            // Bypass engages above 0.5; On, below, counts any positive value as on.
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
        default:
            break;
        }
    }
}

tresult PLUGIN_API PlugProcessor::process(ProcessData& data)
{
    if (data.inputParameterChanges)
        applyParameterChanges(*data.inputParameterChanges);
    // Parameter changes are taken even in calls without audio buffers.
    if (data.numInputs == 0 || data.numOutputs == 0 || !data.inputs || !data.outputs)
        return kResultOk;

    AudioBusBuffers& in = data.inputs[0];
    AudioBusBuffers& out = data.outputs[0];
    // A host may ignore a refused layout; never touch more channels than both buses carry.
    const int32 numChannels = std::min(in.numChannels, out.numChannels);
    // A negative sample count is treated as 0, so every memset and memcpy below copies nothing.
    const int32 numSamples = std::max(data.numSamples, int32(0));
    // The byte width is used only for the memset and memcpy below; processAudio is chosen by
    // data.symbolicSampleSize.
    const size_t sampleBytes =
        processSetup.symbolicSampleSize == kSample32 ? sizeof(Sample32) : sizeof(Sample64);
    const size_t blockBytes = sampleBytes * static_cast<size_t>(numSamples);
    // In the SDK's AudioBusBuffers the 32- and 64-bit pointer arrays share one union, so these raw
    // pointers serve either width.
    void** inBuffers = reinterpret_cast<void**>(in.channelBuffers32);
    void** outBuffers = reinterpret_cast<void**>(out.channelBuffers32);

    // Any silence flag zeroes every channel and copies the flags; a channel processed in place
    // already holds its silent input and is left alone.
    if (in.silenceFlags != 0)
    {
        out.silenceFlags = in.silenceFlags;
        for (int32 ch = 0; ch < numChannels; ++ch)
            if (outBuffers[ch] != inBuffers[ch])
                std::memset(outBuffers[ch], 0, blockBytes);
        return kResultOk;
    }

    const bool engaged =
        !bypass.load(std::memory_order_relaxed) && on.load(std::memory_order_relaxed) != 0;
    // Disengaged or inactive both pass the input through unchanged.
    if (!engaged || !filter)
    {
        for (int32 ch = 0; ch < numChannels; ++ch)
            if (outBuffers[ch] != inBuffers[ch])
                std::memcpy(outBuffers[ch], inBuffers[ch], blockBytes);
        return kResultOk;
    }

    // Only the first `filtered` channels are handed to processAudio; channels beyond the histories
    // are not passed to it.
    const int32 filtered = std::min(numChannels, static_cast<int32>(filter->states.size()));
    const float l = float(low.load(std::memory_order_relaxed));
    const float m = float(mid.load(std::memory_order_relaxed));
    const float h = float(high.load(std::memory_order_relaxed));
    const float g = float(gain.load(std::memory_order_relaxed));
    // Any sample size other than 32-bit takes the 64-bit buffers.
    if (data.symbolicSampleSize != kSample32)
        processAudio<Sample64>(in.channelBuffers64, out.channelBuffers64, *filter, sampleRate,
                               filtered, numSamples, l, m, h, g);
    else
        processAudio<Sample32>(in.channelBuffers32, out.channelBuffers32, *filter, sampleRate,
                               filtered, numSamples, l, m, h, g);
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::getState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    // Fields in the order low, mid, high, gain, on, bypass, with the two switches written as 0 or
    // 1.
    writeComponentState(*state, {float(low.load(std::memory_order_relaxed)),
                                 float(mid.load(std::memory_order_relaxed)),
                                 float(high.load(std::memory_order_relaxed)),
                                 float(gain.load(std::memory_order_relaxed)),
                                 on.load(std::memory_order_relaxed) != 0 ? 1 : 0,
                                 bypass.load(std::memory_order_relaxed) ? 1 : 0});
    return kResultOk;
}

// All six values or none: a truncated stream, or one holding a knob that is not a finite
// number, leaves the processor as it was.
tresult PLUGIN_API PlugProcessor::setState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    ComponentState read;
    // readComponentState's count of fields read must be kFieldCount, and the knobs finite, before
    // any value is stored.
    if (readComponentState(*state, read) != ComponentState::kFieldCount || !read.knobsFinite())
        return kResultFalse;

    low.store(read.low, std::memory_order_relaxed);
    mid.store(read.mid, std::memory_order_relaxed);
    high.store(read.high, std::memory_order_relaxed);
    gain.store(read.gain, std::memory_order_relaxed);
    on.store(switchIsSet(read.on) ? 1 : 0, std::memory_order_relaxed);
    bypass.store(switchIsSet(read.bypass), std::memory_order_relaxed);
    return kResultOk;
}

} // namespace Veldrane::Kelmora
