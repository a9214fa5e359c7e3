#pragma once

#include "filter.h"

#include "public.sdk/source/vst/vstaudioeffect.h"

#include <atomic>
#include <memory>

namespace Veldrane::Kelmora
{

// The audio component: applies queued parameter changes per block, then clears, copies or
// filters the block.
// Threads: process() runs on the host's audio thread; everything else on its UI thread. The
// parameter fields are relaxed atomics because setState() may write them while blocks are
// processed; the filter is created and released only while no block is being processed.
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

protected:
    void applyParameterChanges(Steinberg::Vst::IParameterChanges& changes);
    void sendSampleRate();

    std::atomic<double> low{0.5};
    std::atomic<double> mid{0.5};
    std::atomic<double> high{0.5};
    std::atomic<double> gain{0.25};
    std::atomic<Steinberg::int16> on{1};
    std::atomic<bool> bypass{false};
    std::atomic<Steinberg::int32> voicing{0}; // an index into kVoicings
    double sampleRate = 44100.0;
    std::unique_ptr<Filter> filter;
};

} // namespace Veldrane::Kelmora
