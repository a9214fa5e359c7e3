#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstddef>
#include <cstdint>

namespace Veldrane::Kelmora
{

// One parameter change at its place in the block.
struct ParameterPoint
{
    int32_t offset;
    Steinberg::Vst::ParamID tag;
    double value;
};

// A block's parameter changes in the order of their sample offsets, so that automation takes
// effect at the sample the host meant. Fixed capacity, nothing allocated: a queue with more
// points than there is room for keeps only its last. A queue whose last point cannot be read
// or is not a finite number is dropped whole, as are points that are not finite numbers.
// Threads: a plain value on the audio thread's stack.
class ParameterPoints
{
public:
    static constexpr size_t kCapacity = 256;

    void gather(Steinberg::Vst::IParameterChanges& changes, int32_t numSamples);

    size_t size() const { return count; }
    const ParameterPoint& operator[](size_t i) const { return points[i]; }

private:
    void insert(const ParameterPoint& point);

    ParameterPoint points[kCapacity];
    size_t count = 0;
};

} // namespace Veldrane::Kelmora
