/*
 * Implements the host-side containers for one block's parameter changes. ParameterChanges keeps a
 * pool of ParameterValueQueue objects, of which the first usedQueueCount are live, and each queue
 * holds its points sorted by sample offset. clearQueue only resets the count; a queue is emptied
 * when addParameterData hands it out again, so queues allocated by setMaxParameters are reused
 * from block to block.
 */
#include "public.sdk/source/vst/hosting/parameterchanges.h"

namespace Steinberg
{
namespace Vst
{

IMPLEMENT_FUNKNOWN_METHODS(ParameterValueQueue, IParamValueQueue, IParamValueQueue::iid)

ParameterValueQueue::ParameterValueQueue(ParamID paramID) : paramId(paramID)
{
    FUNKNOWN_CTOR
    values.reserve(16);
}

int32 PLUGIN_API ParameterValueQueue::getPointCount()
{
    return static_cast<int32>(values.size());
}

tresult PLUGIN_API ParameterValueQueue::getPoint(int32 index, int32& sampleOffset,
                                                 ParamValue& value)
{
    if (index < 0 || index >= static_cast<int32>(values.size()))
        return kResultFalse;
    sampleOffset = values[index].sampleOffset;
    value = values[index].value;
    return kResultTrue;
}

// A point at an offset that already has one replaces it.
tresult PLUGIN_API ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Finds the first point not earlier than sampleOffset. With offsets 0 and 64, adding 32 stops
    // at pos 1 and inserts there, while adding 64 again stops at pos 1 and replaces that value.
    int32 pos = 0;
    const int32 count = static_cast<int32>(values.size());
    while (pos < count && values[pos].sampleOffset < sampleOffset)
        ++pos;
    if (pos < count && values[pos].sampleOffset == sampleOffset)
        values[pos].value = value;
    else
        values.insert(values.begin() + pos, ParameterQueueValue{value, sampleOffset});
    index = pos;
    return kResultTrue;
}

void ParameterValueQueue::clear()
{
    values.clear();
}

IMPLEMENT_FUNKNOWN_METHODS(ParameterChanges, IParameterChanges, IParameterChanges::iid)

ParameterChanges::ParameterChanges(int32 maxParameters)
{
    FUNKNOWN_CTOR
    setMaxParameters(maxParameters);
}

void ParameterChanges::setMaxParameters(int32 newMaxParameters)
{
    // A negative count is ignored. Otherwise the pool grows or shrinks to exactly
    // newMaxParameters, and the live count is cut so it never exceeds the pool.
    if (newMaxParameters < 0)
        return;
    while (static_cast<int32>(queues.size()) < newMaxParameters)
        queues.push_back(owned(new ParameterValueQueue(0xFFFFFFFF)));
    if (static_cast<int32>(queues.size()) > newMaxParameters)
        queues.resize(newMaxParameters);
    if (usedQueueCount > newMaxParameters)
        usedQueueCount = newMaxParameters;
}

void ParameterChanges::clearQueue()
{
    usedQueueCount = 0;
}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return usedQueueCount;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= usedQueueCount)
        return nullptr;
    return queues[index];
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // An id that is already live this block returns its existing queue, so all points for one
    // parameter land in one queue.
    for (int32 i = 0; i < usedQueueCount; ++i)
    {
        if (queues[i]->getParameterId() == id)
        {
            index = i;
            return queues[i];
        }
    }
    // A new queue is allocated only when every pooled queue is already live.
    if (usedQueueCount >= static_cast<int32>(queues.size()))
        queues.push_back(owned(new ParameterValueQueue(id)));
    auto* queue = queues[usedQueueCount].get();
    queue->setParamID(id);
    queue->clear();
    index = usedQueueCount++;
    return queue;
}

} // namespace Vst
} // namespace Steinberg
