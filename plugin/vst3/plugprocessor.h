#pragma once

#include "glide.h"
#include "parameterpoints.h"
#include "switchfade.h"

#include "public.sdk/source/vst/vstaudioeffect.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Veldrane::Kelmora
{

// The audio component: applies queued parameter changes at their sample offsets and filters
// the block, crossfading to the dry input while switched out; silent input lets the filter
// ring out, then clears.
// Threads: process() runs on the host's audio thread; everything else on its UI thread. The
// parameter fields are relaxed atomics because setState() may write them while blocks are
// processed; the filter and its scratch buffers are created and released only while no block
// is being processed.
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

protected:
    struct Channels;
    void apply(const ParameterPoint& point);
    void sendSampleRate();
    bool engaged() const;
    void filterSpan(const Channels& io, int32_t offset, int32_t n, bool silentInput, bool doubles);
    template <typename SampleType>
    void filterChunk(const Channels& io, int32_t offset, int32_t n, bool silentInput);

    std::atomic<double> low{0.5};
    std::atomic<double> mid{0.5};
    std::atomic<double> high{0.5};
    std::atomic<double> gain{0.25};
    std::atomic<Steinberg::int16> on{1};
    std::atomic<bool> bypass{false};
    std::atomic<Steinberg::int32> voicing{0}; // an index into kVoicings
    double sampleRate = 44100.0;
    // The filter's ring-out at sampleRate, measured on the UI thread.
    Steinberg::int32 tailSamples;
    std::unique_ptr<GlidingFilter> filter;
    // Blocks are filtered in pieces of at most kChunk samples, so that per-channel scratch
    // buffers of that length serve any block: silence for channels without input, and the
    // filtered signal while it is faded or bypassed, or when a channel has no output.
    static constexpr int32_t kChunk = 1024;
    std::vector<Steinberg::Vst::Sample64> silence, scratch;
    std::vector<void*> chunkIn, chunkOut, chunkWet;
    SwitchFade fade;
    bool fadeStarted = false;
};

} // namespace Veldrane::Kelmora
