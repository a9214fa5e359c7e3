/*
 * Sets a plug-in's processor up for offline rendering in one layout and keeps it active and
 * processing for the session's lifetime. The constructor arranges the buses, checks the sample
 * size, sends the setup, activates the component and starts processing, in that order, then
 * prepares the process data for bus 0. process() binds the caller's buffers to bus 0 and runs one
 * block carrying every queued parameter change, after which the queue is emptied. The destructor
 * stops processing and deactivates, but only when activation succeeded.
 */
#include "core/audiosession.h"

#include "core/hosterror.h"
#include "core/plugininstance.h"
#include "core/speakers.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <string>
#include <vector>

namespace vst3host
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// The host's parameter changes per block; more than any plug-in here publishes.
constexpr int32 kMaxQueuedParameters = 256;

// One entry per audio bus in that direction, each holding the processor's current arrangement; an
// entry the processor does not fill stays kEmpty.
std::vector<SpeakerArrangement> currentArrangements(IAudioProcessor& processor,
                                                    IComponent& component, BusDirection dir)
{
    std::vector<SpeakerArrangement> arrangements(
        static_cast<size_t>(component.getBusCount(kAudio, dir)), SpeakerArr::kEmpty);
    for (size_t i = 0; i < arrangements.size(); ++i)
        processor.getBusArrangement(dir, static_cast<int32>(i), arrangements[i]);
    return arrangements;
}

} // namespace

AudioSession::AudioSession(PluginInstance& plugin, const AudioSetup& setup)
    : plugin(plugin), audioSetup(setup), inputChanges(kMaxQueuedParameters)
{
    IAudioProcessor& processor = plugin.processor();
    IComponent& component = plugin.component();
    // Arranging comes first, while the component is still inactive.
    arrangeBuses();

    const bool doubles = setup.sampleSize == kSample64;
    if (processor.canProcessSampleSize(setup.sampleSize) != kResultTrue)
        throw HostError(std::string("the plug-in cannot process ") +
                        (doubles ? "64-bit" : "32-bit") + " samples");
    // kOffline, because blocks come from files rather than a live stream.
    ProcessSetup processSetup{kOffline, setup.sampleSize, setup.maxBlockSize, setup.sampleRate};
    if (processor.setupProcessing(processSetup) != kResultOk)
        throw HostError("the plug-in refused the processing setup (" +
                        std::to_string(setup.sampleRate) + " Hz)");
    if (component.setActive(true) != kResultOk)
        throw HostError("the plug-in could not be activated");
    // The destructor keys on this flag, so it undoes activation only after setActive(true)
    // succeeded.
    active = true;
    // Hosts ignore the answer: plug-ins without real-time state answer kNotImplemented.
    processor.setProcessing(true);

    // The buffers are sized for bus layout 0 and the chosen sample size; numSamples stays 0 until
    // a block runs.
    processData.prepare(component, 0, setup.sampleSize);
    processData.numSamples = 0;
    processData.inputParameterChanges = &inputChanges;
}

AudioSession::~AudioSession()
{
    if (!active)
        return;
    plugin.processor().setProcessing(false);
    plugin.component().setActive(false);
}

// Bus 0 on each side carries the file's channels; other buses keep their arrangement and stay
// inactive.
void AudioSession::arrangeBuses()
{
    IAudioProcessor& processor = plugin.processor();
    IComponent& component = plugin.component();
    const auto wanted = arrangementForChannels(audioSetup.channels);
    // No arrangement exists outside 1 to 8 channels, so such a count fails before the plug-in is
    // asked.
    if (!wanted)
        throw HostError(std::to_string(audioSetup.channels) +
                        " channels: no speaker arrangement for that many (1 to 8)");
    auto inputs = currentArrangements(processor, component, kInput);
    auto outputs = currentArrangements(processor, component, kOutput);
    if (inputs.empty() || outputs.empty())
        throw HostError("the plug-in has no audio input or no audio output");
    inputs[0] = *wanted;
    outputs[0] = *wanted;

    const std::string refused = "the plug-in does not accept " +
                                std::to_string(audioSetup.channels) + " channel" +
                                (audioSetup.channels == 1 ? "" : "s") + " (" +
                                SpeakerArr::getSpeakerArrangementString(*wanted, false) + ")";
    // Only kResultTrue is taken as acceptance.
    if (processor.setBusArrangements(inputs.data(), static_cast<int32>(inputs.size()),
                                     outputs.data(),
                                     static_cast<int32>(outputs.size())) != kResultTrue)
        throw HostError(refused);
    // The arrangement is read back because the plug-in may keep a different one for bus 0 than the
    // one it was given.
    SpeakerArrangement in = SpeakerArr::kEmpty, out = SpeakerArr::kEmpty;
    processor.getBusArrangement(kInput, 0, in);
    processor.getBusArrangement(kOutput, 0, out);
    if (in != *wanted || out != *wanted)
        throw HostError(refused);

    // Bus 0 is activated on each side and every other bus is deactivated explicitly.
    for (size_t i = 0; i < inputs.size(); ++i)
        component.activateBus(kAudio, kInput, static_cast<int32>(i), i == 0);
    for (size_t i = 0; i < outputs.size(); ++i)
        component.activateBus(kAudio, kOutput, static_cast<int32>(i), i == 0);
}

void AudioSession::queueParameterChange(ParamID tag, ParamValue value)
{
    int32 index = 0;
    // The change sits at sample offset 0 of the next block; the queue for the tag receives the
    // point's index.
    if (IParamValueQueue* queue = inputChanges.addParameterData(tag, index))
        queue->addPoint(0, value, index);
}

void AudioSession::process(float** in, float** out, int numSamples)
{
    // Buffers are rebound on every call because the caller may pass different ones for each block.
    processData.setChannelBuffers(kInput, 0, in, audioSetup.channels);
    processData.setChannelBuffers(kOutput, 0, out, audioSetup.channels);
    runBlock(numSamples);
}

void AudioSession::process(double** in, double** out, int numSamples)
{
    processData.setChannelBuffers64(kInput, 0, in, audioSetup.channels);
    processData.setChannelBuffers64(kOutput, 0, out, audioSetup.channels);
    runBlock(numSamples);
}

void AudioSession::flushParameterChanges()
{
    // With nothing queued, no empty block is sent.
    if (inputChanges.getParameterCount() == 0)
        return;
    const int32 inputs = processData.numInputs, outputs = processData.numOutputs;
    // Hiding the buses makes this block carry parameter changes only; the counts are restored for
    // the next audio block.
    processData.numInputs = processData.numOutputs = 0;
    runBlock(0);
    processData.numInputs = inputs;
    processData.numOutputs = outputs;
}

void AudioSession::runBlock(int numSamples)
{
    processData.numSamples = numSamples;
    plugin.processor().process(processData);
    // The queue is cleared after process() returns, so each change reaches the processor exactly
    // once.
    inputChanges.clearQueue();
}

} // namespace vst3host
