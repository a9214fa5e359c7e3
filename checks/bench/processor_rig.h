#pragma once

#include "bench_support.h"
#include "plugprocessor.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

namespace RumbletBench
{

// An active processor at 48 kHz and one stereo float block for it, driven as a host does:
// every block brings its (here empty) list of parameter changes.
struct ProcessorRig
{
    Steinberg::IPtr<Steinberg::Vst::HostApplication> host =
        Steinberg::owned(new Steinberg::Vst::HostApplication());
    Steinberg::IPtr<Veldrane::Kelmora::PlugProcessor> processor =
        Steinberg::owned(new Veldrane::Kelmora::PlugProcessor());
    StereoBlock<float> block;
    Steinberg::Vst::ParameterChanges changes;
    Steinberg::Vst::AudioBusBuffers input{};
    Steinberg::Vst::AudioBusBuffers output{};
    Steinberg::Vst::ProcessData data{};

    explicit ProcessorRig(int frames) : block(frames)
    {
        processor->initialize(host.get());
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32,
                                           frames, kSampleRate};
        processor->setupProcessing(setup);
        processor->setActive(true);
        input.numChannels = 2;
        input.channelBuffers32 = block.in;
        output.numChannels = 2;
        output.channelBuffers32 = block.out;
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = frames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = &changes;
    }
    ~ProcessorRig()
    {
        processor->setActive(false);
        processor->terminate();
    }

    // Queues one value for the next block only.
    void setOnce(Steinberg::Vst::ParamID id, double value)
    {
        Steinberg::int32 index = 0;
        changes.addParameterData(id, index)->addPoint(0, value, index);
        processor->process(data);
        changes.clearQueue();
    }
};

} // namespace RumbletBench
