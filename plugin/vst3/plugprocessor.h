#pragma once

#include "engine.h"

#include "public.sdk/source/vst/vstaudioeffect.h"

namespace Veldrane::Kelmora
{

// The audio component: translates the host's calls into the engine's. Parameter queues become
// the engine's changes at their offsets, bus buffers its block, activation its preparation.
// Threads: process() runs on the host's audio thread; everything else on its UI thread. The
// engine's values may be read and written from either (setState while blocks are processed);
// it is prepared and released only while no block is being processed.
class PlugProcessor : public Steinberg::Vst::AudioEffect
{
public:
    PlugProcessor();

    static Steinberg::FUnknown* createInstance(void* context);

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup)
        SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API getTailSamples() SMTG_OVERRIDE;

private:
    void sendSampleRate();

    Engine engine;
    double sampleRate = 44100.0;
    bool active = false;
};

} // namespace Veldrane::Kelmora
