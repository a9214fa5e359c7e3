#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"

namespace Steinberg
{
namespace Vst
{

// ProcessData with bus buffers laid out for a component's audio buses. With bufferSamples > 0
// it owns zeroed channel buffers; with 0 the caller points the channels at its own memory.
class HostProcessData : public ProcessData
{
public:
    HostProcessData() = default;
    virtual ~HostProcessData();
    HostProcessData(const HostProcessData&) = delete;
    HostProcessData& operator=(const HostProcessData&) = delete;

    bool prepare(IComponent& component, int32 bufferSamples, int32 symbolicSampleSize);
    void unprepare();

    void setChannelBuffers(BusDirection dir, int32 busIndex, Sample32* sampleBuffers[],
                           int32 bufferCount);
    void setChannelBuffers64(BusDirection dir, int32 busIndex, Sample64* sampleBuffers[],
                             int32 bufferCount);
    void setChannelBuffer(BusDirection dir, int32 busIndex, int32 channelIndex,
                          Sample32* sampleBuffer);
    void setChannelBuffer64(BusDirection dir, int32 busIndex, int32 channelIndex,
                            Sample64* sampleBuffer);

protected:
    int32 createBuffers(IComponent& component, AudioBusBuffers*& buffers, BusDirection dir,
                        int32 bufferSamples);
    void destroyBuffers(AudioBusBuffers*& buffers, int32& busCount);
    AudioBusBuffers* bus(BusDirection dir, int32 busIndex);

    bool channelBufferOwner{false};
};

} // namespace Vst
} // namespace Steinberg
