/*
 * Implements the AudioEffect base: creating and looking up audio and event buses, negotiating
 * speaker arrangements, and storing the host's process setup. Buses are allocated on the heap and
 * held in the inherited bus lists through IPtr. Lookups index those lists and return null when out
 * of range. setupProcessing accepts only the sample sizes that canProcessSampleSize approves,
 * which here is 32-bit alone, so a subclass overrides that method to accept 64-bit.
 */
#include "public.sdk/source/vst/vstaudioeffect.h"

namespace Steinberg
{
namespace Vst
{

AudioEffect::AudioEffect()
{
    // These defaults hold until the host calls setupProcessing: realtime, 32-bit, 1024 samples per
    // block, 44.1 kHz.
    processSetup.processMode = kRealtime;
    processSetup.symbolicSampleSize = kSample32;
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.sampleRate = 44100.0;
}

namespace
{

// Appends a new bus to list, which keeps the one reference of its creation.
template <typename BusClass, typename... Args> BusClass* appendBus(BusList& list, Args... args)
{
    auto* bus = new BusClass(args...);
    list.push_back(IPtr<Vst::Bus>(bus, false));
    // The caller gets a non-owning pointer that stays valid while the list holds the bus.
    return bus;
}

template <typename BusClass> BusClass* busAt(BusList& list, int32 index)
{
    // A negative index or one past the end gives null instead of throwing from at().
    if (index < 0 || index >= static_cast<int32>(list.size()))
        return nullptr;
    // The cast is unchecked; it relies on each list holding only the bus type appendBus put there.
    return static_cast<BusClass*>(list.at(index).get());
}

} // namespace

AudioBus* AudioEffect::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType,
                                     int32 flags)
{
    // AudioBus takes name, type, flags, then arrangement, an order that differs from this method's
    // parameters.
    return appendBus<AudioBus>(audioInputs, name, busType, flags, arr);
}

AudioBus* AudioEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType,
                                      int32 flags)
{
    return appendBus<AudioBus>(audioOutputs, name, busType, flags, arr);
}

AudioBus* AudioEffect::getAudioInput(int32 index)
{
    return busAt<AudioBus>(audioInputs, index);
}

AudioBus* AudioEffect::getAudioOutput(int32 index)
{
    return busAt<AudioBus>(audioOutputs, index);
}

EventBus* AudioEffect::addEventInput(const TChar* name, int32 channels, BusType busType,
                                     int32 flags)
{
    return appendBus<EventBus>(eventInputs, name, busType, flags, channels);
}

EventBus* AudioEffect::addEventOutput(const TChar* name, int32 channels, BusType busType,
                                      int32 flags)
{
    return appendBus<EventBus>(eventOutputs, name, busType, flags, channels);
}

EventBus* AudioEffect::getEventInput(int32 index)
{
    return busAt<EventBus>(eventInputs, index);
}

EventBus* AudioEffect::getEventOutput(int32 index)
{
    return busAt<EventBus>(eventOutputs, index);
}

// Takes as many arrangements as there are buses; never allocates, so hosts may call it from
// the audio thread.
tresult PLUGIN_API AudioEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0)
        return kInvalidArgument;
    // More arrangements than buses are refused with kResultFalse. Fewer are accepted, and buses
    // past the count keep their arrangement: with two input buses, numIns 1 changes only bus 0.
    if (numIns > static_cast<int32>(audioInputs.size()) ||
        numOuts > static_cast<int32>(audioOutputs.size()))
        return kResultFalse;
    // A null array is allowed only together with a count of zero.
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    // Every check comes before the first change, so a refused call leaves all arrangements as they
    // were.
    for (int32 i = 0; i < numIns; ++i)
        static_cast<AudioBus*>(audioInputs.at(i).get())->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        static_cast<AudioBus*>(audioOutputs.at(i).get())->setArrangement(outputs[i]);
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::getBusArrangement(BusDirection dir, int32 index,
                                                  SpeakerArrangement& arr)
{
    BusList* list = getBusList(kAudio, dir);
    auto* bus = list ? busAt<AudioBus>(*list, index) : nullptr;
    // Either no list for the direction or an index out of range gives kInvalidArgument and leaves
    // arr unchanged.
    if (!bus)
        return kInvalidArgument;
    arr = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    // kSample64 and any other value are refused.
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

// Keeps mode, block size and rate of every setup; the sample size only when it is supported.
tresult PLUGIN_API AudioEffect::setupProcessing(ProcessSetup& setup)
{
    processSetup.processMode = setup.processMode;
    processSetup.maxSamplesPerBlock = setup.maxSamplesPerBlock;
    processSetup.sampleRate = setup.sampleRate;
    // Example: a 64-bit setup at 48 kHz returns kResultFalse, yet processSetup now holds 48 kHz
    // with the earlier 32-bit size.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup.symbolicSampleSize = setup.symbolicSampleSize;
    return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
