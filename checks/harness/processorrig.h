#pragma once

#include "block.h"
#include "plugprocessor.h"

#include "pluginterfaces/base/ibstream.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Veldrane::Kelmora::Harness
{

// A processor as a host holds it: initialized with a host context, set up for blocks of up to
// 8192 samples, activated, and at the end deactivated and terminated. The tests, fuzzers,
// stress run and benchmarks all drive the processor through it; `processor` stays open for
// checks that make the host calls themselves.
// Threads: the rig itself on one thread; `processor` as a host would share it.
class ProcessorRig
{
public:
    static constexpr double kDefaultRate = 44100;

    // Set up for `rate` in single precision; active when asked.
    explicit ProcessorRig(bool active = true, double rate = kDefaultRate);
    ~ProcessorRig();
    ProcessorRig(const ProcessorRig&) = delete;
    ProcessorRig& operator=(const ProcessorRig&) = delete;

    // Activity as the rig changed it (calls made on `processor` directly are not seen).
    bool isActive() const { return active; }
    void setActive(bool state);
    // Set-up happens while inactive, as hosts do it; the previous activity is restored after.
    Steinberg::tresult setup(double rate,
                             Steinberg::int32 sampleSize = Steinberg::Vst::kSample32);

    Steinberg::tresult run(Block& block) { return processor->process(block.data); }

    Steinberg::tresult restore(std::span<const uint8_t> bytes);
    std::vector<uint8_t> state() const;

    // The SDK's host application is not reference counted: it is simply owned.
    const std::unique_ptr<Steinberg::Vst::HostApplication> host;
    const Steinberg::IPtr<PlugProcessor> processor;

private:
    bool active = false;
};

// A stream that reads `bytes` in place.
Steinberg::IPtr<Steinberg::IBStream> readOnlyStream(std::span<const uint8_t> bytes);
// The bytes a stream holds, from its start.
std::vector<uint8_t> streamBytes(Steinberg::IBStream& stream);

} // namespace Veldrane::Kelmora::Harness
