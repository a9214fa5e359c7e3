/*
 * Merges a block's parameter changes from all host queues into one fixed array sorted by sample
 * offset. gather resets the array and inserts queue by queue, and insert keeps ties in arrival
 * order.
 */
#include "parameterpoints.h"

#include <algorithm>
#include <cmath>

namespace Veldrane::Kelmora
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// After every point of the same offset already there, so a later queue wins a tie.
void ParameterPoints::insert(const ParameterPoint& point)
{
    size_t at = count;
    while (at > 0 && points[at - 1].offset > point.offset)
    {
        points[at] = points[at - 1];
        --at;
    }
    points[at] = point;
    ++count;
}

void ParameterPoints::gather(IParameterChanges& changes, int32_t numSamples)
{
    count = 0;
    const auto placed = [numSamples](int32 offset)
    { return std::clamp<int32_t>(offset, 0, std::max<int32_t>(numSamples, 0)); };
    const int32 queueCount = changes.getParameterCount();
    for (int32 index = 0; index < queueCount && count < kCapacity; ++index)
    {
        IParamValueQueue* queue = changes.getParameterData(index);
        if (!queue)
            continue;
        const int32 pointCount = queue->getPointCount();
        const ParamID tag = queue->getParameterId();
        int32 offset = 0;
        ParamValue value = 0;
        if (pointCount <= 0 || queue->getPoint(pointCount - 1, offset, value) != kResultOk ||
            !std::isfinite(value))
            continue;
        const ParameterPoint last{placed(offset), tag, value};
        // The queue must fit whole in the room left; otherwise only its last point is kept.
        if (size_t(pointCount) > kCapacity - count)
        {
            insert(last);
            continue;
        }
        for (int32 i = 0; i + 1 < pointCount; ++i)
            if (queue->getPoint(i, offset, value) == kResultOk && std::isfinite(value))
                insert({std::min(placed(offset), last.offset), tag, value});
        insert(last);
    }
}

} // namespace Veldrane::Kelmora
