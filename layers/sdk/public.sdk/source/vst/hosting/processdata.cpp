/*
 * Sets up and tears down the audio bus buffers of a HostProcessData for one component. prepare()
 * asks the component for its input and output audio buses and builds one AudioBusBuffers per bus.
 * When bufferSamples is positive it also allocates zeroed memory for each channel and marks the
 * object as the owner. Otherwise the channel pointers start null, and the caller fills them
 * through the setChannelBuffer methods. unprepare() and the destructor release what prepare built,
 * and prepare calls unprepare first, so it can be repeated.
 */
#include "public.sdk/source/vst/hosting/processdata.h"

#include <cstring>

namespace Steinberg
{
namespace Vst
{

HostProcessData::~HostProcessData()
{
    unprepare();
}

bool HostProcessData::prepare(IComponent& component, int32 bufferSamples, int32 symbolicSampleSize)
{
    // This must run before channelBufferOwner is reassigned, because destroyBuffers reads it to
    // decide whether the old channel memory is freed.
    unprepare();
    this->symbolicSampleSize = symbolicSampleSize;
    channelBufferOwner = bufferSamples > 0;
    numInputs = createBuffers(component, inputs, kInput, bufferSamples);
    numOutputs = createBuffers(component, outputs, kOutput, bufferSamples);
    // Always reports success; a bus whose info cannot be read is laid out with zero channels.
    return true;
}

void HostProcessData::unprepare()
{
    destroyBuffers(inputs, numInputs);
    destroyBuffers(outputs, numOutputs);
    channelBufferOwner = false;
}

int32 HostProcessData::createBuffers(IComponent& component, AudioBusBuffers*& buffers,
                                     BusDirection dir, int32 bufferSamples)
{
    const int32 busCount = component.getBusCount(kAudio, dir);
    // A direction with no buses leaves a null array and a count of 0, which destroyBuffers
    // accepts.
    if (busCount <= 0)
    {
        buffers = nullptr;
        return 0;
    }
    buffers = new AudioBusBuffers[busCount];
    // Only kSample64 selects 8-byte samples; any other value is treated as 32-bit.
    const bool doubles = symbolicSampleSize == kSample64;
    const size_t sampleBytes = doubles ? sizeof(Sample64) : sizeof(Sample32);
    for (int32 i = 0; i < busCount; ++i)
    {
        BusInfo info{};
        if (component.getBusInfo(kAudio, dir, i, info) != kResultOk)
            info.channelCount = 0;
        AudioBusBuffers& bus = buffers[i];
        bus.numChannels = info.channelCount;
        bus.silenceFlags = 0;
        // Both pointer views share one array; only the one matching the sample size is used.
        bus.channelBuffers32 = new Sample32* [info.channelCount > 0 ? info.channelCount : 1] {};
        // In non-owning mode this loop does not run, so every pointer stays null from the
        // value-initialised array.
        for (int32 ch = 0; ch < info.channelCount && channelBufferOwner; ++ch)
        {
            // Size in bytes, e.g. 256 samples of Sample32 give 1024 bytes per channel; it is
            // allocated as char and freed as char[] in destroyBuffers.
            auto* memory = new char[sampleBytes * bufferSamples];
            std::memset(memory, 0, sampleBytes * bufferSamples);
            bus.channelBuffers32[ch] = reinterpret_cast<Sample32*>(memory);
        }
    }
    return busCount;
}

void HostProcessData::destroyBuffers(AudioBusBuffers*& buffers, int32& busCount)
{
    if (buffers)
    {
        for (int32 i = 0; i < busCount; ++i)
        {
            // Channel memory is freed only when this object allocated it; pointers supplied by the
            // caller are left alone.
            if (channelBufferOwner)
                for (int32 ch = 0; ch < buffers[i].numChannels; ++ch)
                    delete[] reinterpret_cast<char*>(buffers[i].channelBuffers32[ch]);
            delete[] buffers[i].channelBuffers32;
        }
        delete[] buffers;
        buffers = nullptr;
    }
    // The count is reset even when there was no array, keeping count and pointer consistent.
    busCount = 0;
}

AudioBusBuffers* HostProcessData::bus(BusDirection dir, int32 busIndex)
{
    const int32 count = dir == kInput ? numInputs : numOutputs;
    AudioBusBuffers* buses = dir == kInput ? inputs : outputs;
    // In owning mode no bus is handed out, so the setters cannot replace owned memory, which
    // destroyBuffers would otherwise delete[] as its own.
    if (busIndex < 0 || busIndex >= count || channelBufferOwner)
        return nullptr;
    return &buses[busIndex];
}

void HostProcessData::setChannelBuffers(BusDirection dir, int32 busIndex, Sample32* sampleBuffers[],
                                        int32 bufferCount)
{
    // Copies the first min(numChannels, bufferCount) pointers; extra entries on either side are
    // ignored.
    if (auto* b = bus(dir, busIndex))
        for (int32 ch = 0; ch < b->numChannels && ch < bufferCount; ++ch)
            b->channelBuffers32[ch] = sampleBuffers[ch];
}

void HostProcessData::setChannelBuffers64(BusDirection dir, int32 busIndex,
                                          Sample64* sampleBuffers[], int32 bufferCount)
{
    // Writes through the 64-bit view of the same pointer array used by the 32-bit setter.
    if (auto* b = bus(dir, busIndex))
        for (int32 ch = 0; ch < b->numChannels && ch < bufferCount; ++ch)
            b->channelBuffers64[ch] = sampleBuffers[ch];
}

void HostProcessData::setChannelBuffer(BusDirection dir, int32 busIndex, int32 channelIndex,
                                       Sample32* sampleBuffer)
{
    // An invalid bus or channel index is silently ignored.
    if (auto* b = bus(dir, busIndex); b && channelIndex >= 0 && channelIndex < b->numChannels)
        b->channelBuffers32[channelIndex] = sampleBuffer;
}

void HostProcessData::setChannelBuffer64(BusDirection dir, int32 busIndex, int32 channelIndex,
                                         Sample64* sampleBuffer)
{
    if (auto* b = bus(dir, busIndex); b && channelIndex >= 0 && channelIndex < b->numChannels)
        b->channelBuffers64[channelIndex] = sampleBuffer;
}

} // namespace Vst
} // namespace Steinberg
