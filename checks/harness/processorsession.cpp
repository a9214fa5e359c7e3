/*
 * Holds a processor the way a host does: initialized with a host context, set up for 48 kHz, and
 * active only when asked. A private flag mirrors the processor's activity, so setActive and setup
 * make host calls only for real changes, and the destructor's deactivation is skipped when the
 * session is already inactive. The free helpers build one-bus process data and bus buffers, a
 * stream reading the caller's bytes in place, and a copy of what a stream holds.
 */
#include "processorsession.h"

#include "public.sdk/source/common/memorystream.h"

namespace Veldrane::Kelmora::Fuzzing
{

using namespace Steinberg;
using namespace Steinberg::Vst;

ProcessorSession::ProcessorSession(bool activate)
    : host(std::make_unique<HostApplication>()), plugin(owned(new PlugProcessor()))
{
    plugin->initialize(host.get());
    // Runs before activation while `active` is false, so no deactivate call is made.
    setup(48000, kSample32);
    setActive(activate);
}

ProcessorSession::~ProcessorSession()
{
    // Deactivation is skipped if the session is already inactive; terminate always follows.
    setActive(false);
    plugin->terminate();
}

void ProcessorSession::setActive(bool state)
{
    if (state == active)
        return;
    plugin->setActive(state);
    active = state;
}

tresult ProcessorSession::setup(double rate, int32 sampleSize)
{
    const bool wasActive = active;
    setActive(false);
    // 8192 is the largest block the processor is promised.
    ProcessSetup setup{kRealtime, sampleSize, 8192, rate};
    const tresult result = plugin->setupProcessing(setup);
    setActive(wasActive);
    return result;
}

tresult ProcessorSession::restore(std::span<const uint8_t> bytes)
{
    return plugin->setState(readOnlyStream(bytes));
}

std::vector<uint8_t> ProcessorSession::saved() const
{
    auto stream = owned(new MemoryStream());
    plugin->getState(stream);
    return streamBytes(*stream);
}

ProcessData blockData(AudioBusBuffers& input, AudioBusBuffers& output, int32 samples,
                      int32 sampleSize)
{
    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = sampleSize;
    data.numSamples = samples;
    // Exactly one input bus and one output bus, each pointing at the caller's buses, which must
    // outlive `data`.
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    return data;
}

AudioBusBuffers busOf(int32 channels, float** buffers)
{
    AudioBusBuffers bus;
    bus.numChannels = channels;
    // Only the 32-bit channel pointers are set, so this bus suits kSample32 blocks.
    bus.channelBuffers32 = buffers;
    return bus;
}

IPtr<IBStream> readOnlyStream(std::span<const uint8_t> bytes)
{
    // The stream only reads: the bytes stay the caller's and unchanged.
    return owned(
        new MemoryStream(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size())));
}

std::vector<uint8_t> streamBytes(IBStream& stream)
{
    int64 end = 0;
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    std::vector<uint8_t> bytes(static_cast<size_t>(end));
    int32 read = 0;
    if (!bytes.empty())
        stream.read(bytes.data(), static_cast<int32>(bytes.size()), &read);
    // Keeps only the bytes actually read; if the stream is empty, `read` stays 0 and the result is
    // empty.
    bytes.resize(static_cast<size_t>(read));
    return bytes;
}

} // namespace Veldrane::Kelmora::Fuzzing
