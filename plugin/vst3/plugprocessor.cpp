#include "plugprocessor.h"

#include "componentstate.h"
#include "plugids.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Veldrane::Kelmora
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

std::optional<Param> paramOf(ParamID tag)
{
    switch (tag)
    {
    case kBypassId:
        return Param::Bypass;
    case kLowId:
        return Param::Low;
    case kMidId:
        return Param::Mid;
    case kHighId:
        return Param::High;
    case kGainId:
        return Param::Gain;
    case kOnId:
        return Param::On;
    case kVoicingId:
        return Param::Voicing;
    case kResponseId:
        return Param::Response;
    default:
        return std::nullopt;
    }
}

// The last point of a queue's control period that starts with point `first`: the engine keeps
// only the last change in a period, so the points before it need not be read. Points come in
// the order of their offsets, so a binary search finds it.
int32 lastInPeriod(IParamValueQueue& queue, int32 first, int32 end, int32 periodEnd)
{
    int32 offset = 0;
    ParamValue value = 0;
    while (end - first > 1)
    {
        const int32 middle = first + (end - first) / 2;
        if (queue.getPoint(middle, offset, value) == kResultOk && offset < periodEnd)
            first = middle;
        else
            end = middle;
    }
    return first;
}

// A queue's points at their offsets, as the engine takes them. One out of order is held back to
// the last point's offset, so the last always wins. A queue whose last point cannot be read or
// is not a finite number is dropped whole.
void hand(IParamValueQueue& queue, Param param, Engine& engine)
{
    const int32 count = queue.getPointCount();
    int32 last = 0, offset = 0;
    ParamValue lastValue = 0, value = 0;
    if (count <= 0 || queue.getPoint(count - 1, last, lastValue) != kResultOk ||
        !std::isfinite(lastValue))
        return;
    for (int32 i = 0; i + 1 < count; ++i)
    {
        if (queue.getPoint(i, offset, value) != kResultOk)
            continue;
        const int32 periodEnd = (std::max(offset, int32(0)) / Engine::kControlPeriod + 1) *
                                Engine::kControlPeriod;
        const int32 j = lastInPeriod(queue, i, count - 1, periodEnd);
        if (j != i && queue.getPoint(j, offset, value) != kResultOk)
            continue;
        engine.set(param, value, std::min(offset, last));
        i = j;
    }
    engine.set(param, lastValue, last);
}

void hand(IParameterChanges& changes, Engine& engine)
{
    const int32 queueCount = changes.getParameterCount();
    for (int32 index = 0; index < queueCount; ++index)
        if (IParamValueQueue* queue = changes.getParameterData(index))
            if (const std::optional<Param> param = paramOf(queue->getParameterId()))
                hand(*queue, *param, engine);
}

// One bus's channel buffers, of the block's sample size.
template <typename SampleType> SampleType** buffersOf(AudioBusBuffers& bus)
{
    if constexpr (std::is_same_v<SampleType, Sample32>)
        return bus.channelBuffers32;
    else
        return bus.channelBuffers64;
}

template <typename SampleType> AudioBlock<SampleType> blockOf(ProcessData& data)
{
    AudioBlock<SampleType> block;
    block.frames = data.numSamples;
    if (data.numInputs > 0 && data.inputs && buffersOf<SampleType>(data.inputs[0]))
    {
        block.inputs = buffersOf<SampleType>(data.inputs[0]);
        block.inputCount = std::max(data.inputs[0].numChannels, int32(0));
        block.silentInputs = data.inputs[0].silenceFlags;
    }
    if (buffersOf<SampleType>(data.outputs[0]))
    {
        block.outputs = buffersOf<SampleType>(data.outputs[0]);
        block.outputCount = std::max(data.outputs[0].numChannels, int32(0));
    }
    return block;
}

} // namespace

// Nothing is measured or allocated here: hosts create many instances when a project opens.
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

// A rate the engine refuses is refused here too; a host that processes anyway hears its input.
tresult PLUGIN_API PlugProcessor::setupProcessing(ProcessSetup& setup)
{
    sampleRate = setup.sampleRate;
    if (active)
        engine.setSampleRate(sampleRate);
    if (!sampleRateAccepted(sampleRate))
        return kResultFalse;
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

uint32 PLUGIN_API PlugProcessor::getTailSamples()
{
    return uint32(engine.tailSamples());
}

// One history per channel of the negotiated layout (at least stereo), so any layout that is the
// same on both sides is filtered without reading past the histories.
tresult PLUGIN_API PlugProcessor::setActive(TBool state)
{
    if (state)
    {
        int32 channels = 2;
        if (AudioBus* bus = getAudioInput(0))
            channels = std::max(channels, SpeakerArr::getChannelCount(bus->getArrangement()));
        engine.prepare(sampleRate, processSetup.maxSamplesPerBlock, channels);
    }
    else
        engine.release();
    active = state;
    return AudioEffect::setActive(state);
}

tresult PLUGIN_API PlugProcessor::process(ProcessData& data)
{
    if (data.inputParameterChanges)
        hand(*data.inputParameterChanges, engine);
    if (data.numOutputs <= 0 || !data.outputs)
    {
        engine.process(AudioBlock<Sample32>{});
        return kResultOk;
    }
    // The block's own sample size: a host may hand over 64-bit blocks that set-up refused.
    if (data.symbolicSampleSize == kSample32)
        data.outputs[0].silenceFlags = engine.process(blockOf<Sample32>(data));
    else
        data.outputs[0].silenceFlags = engine.process(blockOf<Sample64>(data));
    return kResultOk;
}

tresult PLUGIN_API PlugProcessor::getState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    writeComponentState(*state, {float(engine.value(Param::Low)), float(engine.value(Param::Mid)),
                                 float(engine.value(Param::High)),
                                 float(engine.value(Param::Gain)),
                                 onFromNormalized(engine.value(Param::On)) ? 1 : 0,
                                 bypassFromNormalized(engine.value(Param::Bypass)) ? 1 : 0});
    writeVoicingIndex(*state, voicingFromNormalized(engine.value(Param::Voicing)));
    writeResponseIndex(*state, responseFromNormalized(engine.value(Param::Response)));
    return kResultOk;
}

// All eight values or none: a truncated stream, or one holding a knob that is not a finite
// number, leaves the processor as it was. A state without a voicing index, or with one this
// version does not know, selects the original network; without a response, or with one this
// version does not know, Classic.
tresult PLUGIN_API PlugProcessor::setState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    ComponentState read;
    int32 voicingIndex = 0;
    Response response = Response::Classic;
    if (!readUsableComponentState(*state, read) || !readVoicingIndex(*state, voicingIndex) ||
        !readResponseIndex(*state, response))
        return kResultFalse;
    engine.setValue(Param::Low, read.low);
    engine.setValue(Param::Mid, read.mid);
    engine.setValue(Param::High, read.high);
    engine.setValue(Param::Gain, read.gain);
    engine.setValue(Param::On, switchIsSet(read.on) ? 1 : 0);
    engine.setValue(Param::Bypass, switchIsSet(read.bypass) ? 1 : 0);
    engine.setValue(Param::Voicing, voicingToNormalized(voicingIndex));
    engine.setValue(Param::Response, responseToNormalized(response));
    return kResultOk;
}

} // namespace Veldrane::Kelmora
