#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"
#include "public.sdk/source/vst/hosting/processdata.h"

namespace vst3host
{

class PluginInstance;

struct AudioSetup
{
    int channels = 2;
    double sampleRate = 44100.0;
    int maxBlockSize = 512;
    Steinberg::int32 sampleSize = Steinberg::Vst::kSample32;
};

// The processor set up, active and processing for one bus layout, from construction to
// destruction; blocks go through process() with the caller's channel buffers.
// Threads: construction and destruction on the UI thread; process() and the parameter queue
// on one audio thread at a time, never during construction or destruction.
class AudioSession
{
public:
    // Throws HostError when the plug-in refuses the layout, the sample size or activation.
    AudioSession(PluginInstance& plugin, const AudioSetup& setup);
    ~AudioSession();
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;

    // Delivered to the processor with the next block, at its first sample.
    void queueParameterChange(Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value);

    // in and out hold `channels` buffers of at least `numSamples` samples each.
    void process(float** in, float** out, int numSamples);
    void process(double** in, double** out, int numSamples);

    // Delivers queued changes that no block has carried yet, in a block without audio, so a
    // render of an empty file still leaves the processor at its settings.
    void flushParameterChanges();

    const AudioSetup& setup() const { return audioSetup; }

private:
    void arrangeBuses();
    void runBlock(int numSamples);

    PluginInstance& plugin;
    AudioSetup audioSetup;
    Steinberg::Vst::HostProcessData processData;
    Steinberg::Vst::ParameterChanges inputChanges;
    bool active = false;
};

} // namespace vst3host
