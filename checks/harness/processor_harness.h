#pragma once

#include "audioprocess.h"
#include "plugprocessor.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

namespace Veldrane::Kelmora::Testing
{

// Opens up the processor's filter and rate so tests can check what a block designed.
class InspectableProcessor : public PlugProcessor
{
public:
    using PlugProcessor::filter;
    using PlugProcessor::sampleRate;
};

// One audio block as a host hands it over: bus buffers, parameter queues, sample size.
struct Block
{
    Steinberg::Vst::ParameterChanges changes;
    Steinberg::Vst::AudioBusBuffers input{};
    Steinberg::Vst::AudioBusBuffers output{};
    Steinberg::Vst::ProcessData data{};
    std::vector<void*> in;
    std::vector<void*> out;

    Block(std::vector<void*> inBuffers, std::vector<void*> outBuffers, int samples,
          int sampleSize = Steinberg::Vst::kSample32)
        : in(std::move(inBuffers)), out(std::move(outBuffers))
    {
        input.numChannels = static_cast<Steinberg::int32>(in.size());
        input.channelBuffers32 = reinterpret_cast<float**>(in.data());
        output.numChannels = static_cast<Steinberg::int32>(out.size());
        output.channelBuffers32 = reinterpret_cast<float**>(out.data());
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = sampleSize;
        data.numSamples = samples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = &changes;
    }

    void set(Steinberg::Vst::ParamID id, std::initializer_list<double> points)
    {
        Steinberg::int32 index = 0;
        auto* queue = changes.addParameterData(id, index);
        Steinberg::int32 offset = 0;
        for (double value : points)
            queue->addPoint(offset++, value, index);
    }
};

// A processor initialized by a host application, set up for 44.1 kHz single precision.
struct ProcessorHarness
{
    // The SDK's host application is not reference counted: it is simply owned.
    std::unique_ptr<Steinberg::Vst::HostApplication> host =
        std::make_unique<Steinberg::Vst::HostApplication>();
    Steinberg::IPtr<InspectableProcessor> processor = Steinberg::owned(new InspectableProcessor());

    explicit ProcessorHarness(bool activate = true)
    {
        processor->initialize(host.get());
        setup(44100);
        if (activate)
            processor->setActive(true);
    }
    ~ProcessorHarness()
    {
        processor->setActive(false);
        processor->terminate();
    }

    Steinberg::tresult setup(double rate, Steinberg::int32 sampleSize = Steinberg::Vst::kSample32)
    {
        Steinberg::Vst::ProcessSetup s{Steinberg::Vst::kRealtime, sampleSize, 8192, rate};
        return processor->setupProcessing(s);
    }

    Steinberg::tresult run(Block& block) { return processor->process(block.data); }

    std::vector<uint8_t> state()
    {
        Steinberg::MemoryStream stream;
        processor->getState(&stream);
        auto* bytes = reinterpret_cast<uint8_t*>(stream.getData());
        return {bytes, bytes + stream.getSize()};
    }
};

// Reproducible white noise from -1 to 1.
inline std::vector<float> noise(int samples, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(samples);
    for (float& s : v)
        s = dist(rng);
    return v;
}

// Filters `input` on its own, as a fresh processor's first blocks would.
inline std::vector<float> filteredAlone(std::vector<float> input, double rate = 44100,
                                        float low = 0.5f, float mid = 0.5f, float high = 0.5f,
                                        float gain = 0.25f)
{
    Filter filter;
    filter.states.resize(1);
    float* p[] = {input.data()};
    processAudio<float>(p, p, filter, rate, 1, static_cast<int32_t>(input.size()), low, mid, high,
                        gain);
    return input;
}

// A saved state as getState writes it, 28 bytes laid out by hand (this host is little-endian,
// as the format).
inline std::vector<uint8_t> stateOf(float low, float mid, float high, float gain, int32_t on,
                                    int32_t bypass, int32_t voicing = 0)
{
    std::vector<uint8_t> bytes(28);
    const float knobs[] = {low, mid, high, gain};
    std::memcpy(bytes.data(), knobs, 16);
    std::memcpy(bytes.data() + 16, &on, 4);
    std::memcpy(bytes.data() + 20, &bypass, 4);
    std::memcpy(bytes.data() + 24, &voicing, 4);
    return bytes;
}

} // namespace Veldrane::Kelmora::Testing
