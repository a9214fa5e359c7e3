#pragma once

#include "signals.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// The largest block a host announces to the rig, and sends.
inline constexpr int32_t kMaxBlockSamples = 8192;

// A bus of single-precision channel buffers.
inline Steinberg::Vst::AudioBusBuffers busOf(Steinberg::int32 channels, float** buffers)
{
    Steinberg::Vst::AudioBusBuffers bus{};
    bus.numChannels = channels;
    bus.channelBuffers32 = buffers;
    return bus;
}

// One block on bus 0 of each side, in realtime mode; the buses stay the caller's.
inline Steinberg::Vst::ProcessData blockData(Steinberg::Vst::AudioBusBuffers& input,
                                             Steinberg::Vst::AudioBusBuffers& output,
                                             Steinberg::int32 samples, Steinberg::int32 sampleSize)
{
    Steinberg::Vst::ProcessData data{};
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = sampleSize;
    data.numSamples = samples;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    return data;
}

// One audio block as a host hands it over, owning what the processor reads: the channel
// pointers of both buses (32- or 64-bit samples, as `sampleSize` says) and the parameter
// queues. The sample buffers stay the caller's.
struct Block
{
    Steinberg::Vst::ParameterChanges changes;
    std::vector<void*> in;
    std::vector<void*> out;
    Steinberg::Vst::AudioBusBuffers input;
    Steinberg::Vst::AudioBusBuffers output;
    Steinberg::Vst::ProcessData data;

    Block(std::vector<void*> inBuffers, std::vector<void*> outBuffers, int samples,
          int sampleSize = Steinberg::Vst::kSample32)
        : in(std::move(inBuffers)), out(std::move(outBuffers)),
          input(busOf(static_cast<Steinberg::int32>(in.size()), reinterpret_cast<float**>(in.data()))),
          output(busOf(static_cast<Steinberg::int32>(out.size()),
                       reinterpret_cast<float**>(out.data()))),
          data(blockData(input, output, samples, sampleSize))
    {
        data.inputParameterChanges = &changes;
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Queues `points` for parameter `id`, one a sample from the block's start.
    void set(Steinberg::Vst::ParamID id, std::initializer_list<double> points)
    {
        Steinberg::int32 index = 0;
        auto* queue = changes.addParameterData(id, index);
        Steinberg::int32 offset = 0;
        for (double value : points)
            queue->addPoint(offset++, value, index);
    }
};

} // namespace Veldrane::Kelmora::Harness
