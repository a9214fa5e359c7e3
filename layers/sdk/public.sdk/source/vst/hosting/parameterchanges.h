/*
 * Declares the host-side containers that carry parameter automation into a plug-in's process call.
 * ParameterChanges holds a list of ParameterValueQueue objects through the IParameterChanges
 * interface. Each queue is tagged with one ParamID and holds that parameter's points, each a
 * sample offset with a value. The plug-in reads them with getParameterCount/getParameterData and
 * then getPointCount/getPoint.
 */
#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <vector>

namespace Steinberg
{
namespace Vst
{

// The points of one parameter within a block, kept sorted by sample offset.
class ParameterValueQueue : public IParamValueQueue
{
public:
    explicit ParameterValueQueue(ParamID paramID);
    virtual ~ParameterValueQueue() = default;

    ParamID PLUGIN_API getParameterId() SMTG_OVERRIDE { return paramId; }
    int32 PLUGIN_API getPointCount() SMTG_OVERRIDE;
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) SMTG_OVERRIDE;
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) SMTG_OVERRIDE;

    // Changes the ID a queue answers with, so one queue object can stand for another parameter.
    void setParamID(ParamID pID) { paramId = pID; }
    void clear();

    DECLARE_FUNKNOWN_METHODS

protected:
    ParamID paramId;
    struct ParameterQueueValue
    {
        ParamValue value;
        // Offset of the point in samples from the start of the block.
        int32 sampleOffset;
    };
    std::vector<ParameterQueueValue> values;
};

// The parameter changes of one block. Queues are reused from block to block.
class ParameterChanges : public IParameterChanges
{
public:
    explicit ParameterChanges(int32 maxParameters = 0);
    virtual ~ParameterChanges() = default;

    void setMaxParameters(int32 newMaxParameters);
    void clearQueue();

    int32 PLUGIN_API getParameterCount() SMTG_OVERRIDE;
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) SMTG_OVERRIDE;
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) SMTG_OVERRIDE;

    DECLARE_FUNKNOWN_METHODS

protected:
    std::vector<IPtr<ParameterValueQueue>> queues;
    int32 usedQueueCount{0};
};

} // namespace Vst
} // namespace Steinberg
