/*
 * Drives a processor through the host calls in a host's order: initialize with a host context, set
 * up, activate, and at the end deactivate and terminate. The rig keeps its own activity flag, so
 * setActive forwards only real changes and setup can return to the earlier activity. State leaves
 * through a fresh memory stream and comes back through a stream over the caller's bytes.
 */
#include "processorrig.h"

namespace Veldrane::Kelmora::Harness
{

using namespace Steinberg;
using namespace Steinberg::Vst;

ProcessorRig::ProcessorRig(bool activate, double rate)
    : host(std::make_unique<HostApplication>()), processor(owned(new PlugProcessor()))
{
    processor->initialize(host.get());
    // `active` is still false here, so setup deactivates nothing and leaves the processor inactive
    // until the next line asks.
    setup(rate);
    setActive(activate);
}

// Deactivating an inactive processor is allowed, so checks that switched it themselves end the
// same way.
ProcessorRig::~ProcessorRig()
{
    processor->setActive(false);
    processor->terminate();
}

void ProcessorRig::setActive(bool state)
{
    // A repeated request makes no host call: setActive(true) twice activates once.
    if (state == active)
        return;
    processor->setActive(state);
    active = state;
}

tresult ProcessorRig::setup(double rate, int32 sampleSize)
{
    const bool wasActive = active;
    setActive(false);
    ProcessSetup setup{kRealtime, sampleSize, kMaxBlockSamples, rate};
    const tresult result = processor->setupProcessing(setup);
    // Activity is restored even when setupProcessing fails, and that failure is still returned.
    setActive(wasActive);
    return result;
}

tresult ProcessorRig::restore(std::span<const uint8_t> bytes)
{
    return processor->setState(readOnlyStream(bytes));
}

std::vector<uint8_t> ProcessorRig::state() const
{
    auto stream = owned(new MemoryStream());
    processor->getState(stream);
    return streamBytes(*stream);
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
    // The end offset is the stream's size; seeking back to 0 is needed before reading from the
    // start.
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    std::vector<uint8_t> bytes(static_cast<size_t>(end));
    int32 read = 0;
    if (!bytes.empty())
        stream.read(bytes.data(), static_cast<int32>(bytes.size()), &read);
    // Trims to what the read delivered: an empty stream skips the read and `read` stays 0.
    bytes.resize(static_cast<size_t>(read));
    return bytes;
}

} // namespace Veldrane::Kelmora::Harness
