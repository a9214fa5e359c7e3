#pragma once

#include "plugprocessor.h"

#include "pluginterfaces/base/ibstream.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Veldrane::Kelmora::Fuzzing
{

// A processor as a host holds it: initialized with a host context, set up and activated in the
// host's order, its state read and written through memory streams.
// Threads: one caller at a time; the fuzzers run on one thread.
class ProcessorSession
{
public:
    // Initialized and set up for 48 kHz single precision; active when asked.
    explicit ProcessorSession(bool active = true);
    ~ProcessorSession();
    ProcessorSession(const ProcessorSession&) = delete;
    ProcessorSession& operator=(const ProcessorSession&) = delete;

    PlugProcessor& processor() const { return *plugin; }
    bool isActive() const { return active; }
    void setActive(bool state);
    // Set-up happens while inactive, as hosts do it; the previous activity is restored after.
    Steinberg::tresult setup(double rate, Steinberg::int32 sampleSize);

    Steinberg::tresult restore(std::span<const uint8_t> bytes);
    std::vector<uint8_t> saved() const;

private:
    // The SDK's host application is not reference counted: it is simply owned.
    std::unique_ptr<Steinberg::Vst::HostApplication> host;
    Steinberg::IPtr<PlugProcessor> plugin;
    bool active = false;
};

// One block on bus 0 of each side, in realtime mode; the buses stay the caller's.
Steinberg::Vst::ProcessData blockData(Steinberg::Vst::AudioBusBuffers& input,
                                      Steinberg::Vst::AudioBusBuffers& output,
                                      Steinberg::int32 samples, Steinberg::int32 sampleSize);
// A bus of single-precision channel buffers.
Steinberg::Vst::AudioBusBuffers busOf(Steinberg::int32 channels, float** buffers);

// A stream that reads `bytes` in place.
Steinberg::IPtr<Steinberg::IBStream> readOnlyStream(std::span<const uint8_t> bytes);
// The bytes a stream holds, from its start.
std::vector<uint8_t> streamBytes(Steinberg::IBStream& stream);

} // namespace Veldrane::Kelmora::Fuzzing
