// Threads as a host runs them: process() on an audio thread while the UI thread restores and
// reads states, moves parameters on both sides, tells the controller the processing rate and
// redraws the open editor. Built with ThreadSanitizer: a data race ends the run with a report.
//
//   rumblet-stress [--seconds S] [--rounds N]   stops at whichever comes first (10 s, 100000)

#include "automation.h"

#include "offscreeneditor.h"
#include "processorrig.h"
#include "savedstate.h"

#include "plugcontroller.h"
#include "plugids.h"
#include "parameters.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vstgui/lib/resourcedirectory.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;
using Veldrane::Kelmora::Stress::Automation;

namespace
{

// Samples per channel in every block; the buffers below are sized to it.
constexpr int32 kBlockSamples = 256;

struct Limits
{
    double seconds = 10;
    long rounds = 100000;
};

Limits parseLimits(int argc, char** argv)
{
    Limits limits;
    // Flags are read as flag and value pairs, stopping at the first unknown flag or a flag with no
    // value. A value that does not parse reads as 0, which leaves the UI loop no rounds.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--seconds") == 0)
            limits.seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            limits.rounds = std::atol(argv[i + 1]);
        else
            break;
    }
    return limits;
}

// A small linear congruential generator: values in 0..1, the same every run.
class Values
{
public:
    double next()
    {
        // The 64-bit state wraps on overflow; its top 53 bits over 2^53 give a value in [0, 1),
        // never 1.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53);
    }

private:
    // A fixed seed, so each Values starts on the same sequence: the audio noise and the UI values
    // repeat from run to run.
    uint64_t state = 1;
};

// The audio thread: blocks of noise with the automation that arrived, until told to stop.
long processUntil(PlugProcessor& processor, Automation& automation, const std::atomic<bool>& stop)
{
    // Two channels allocated once, before the loop, so the audio loop itself does not allocate.
    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c)
    {
        in[c].resize(kBlockSamples);
        out[c].resize(kBlockSamples);
    }
    float* inputs[] = {in[0].data(), in[1].data()};
    float* outputs[] = {out[0].data(), out[1].data()};
    AudioBusBuffers input = busOf(2, inputs), output = busOf(2, outputs);
    // Room for one queue per automated tag.
    ParameterChanges changes(int32(Automation::kTags.size()));
    ProcessData data = blockData(input, output, kBlockSamples, kSample32);
    data.inputParameterChanges = &changes;

    Values noise;
    long blocks = 0;
    // The acquire load pairs with main's release store.
    while (!stop.load(std::memory_order_acquire))
    {
        for (auto& channel : in)
            for (float& sample : channel)
                sample = float(noise.next() * 2 - 1);
        // The changes are refilled before each block with what the UI thread sent since the last
        // one.
        automation.drain(changes);
        processor.process(data);
        ++blocks;
    }
    return blocks;
}

std::vector<uint8_t> randomState(Values& values)
{
    // Four floats in [0, 1), a flag set 80% of the time, another set 20% of the time, and two
    // indices that truncate to 0 up to one below their counts.
    SavedState state{
        {float(values.next()), float(values.next()), float(values.next()), float(values.next())},
        values.next() < 0.8 ? 1 : 0,
        values.next() < 0.2 ? 1 : 0,
        int32_t(values.next() * kVoicingCount),
        int32_t(values.next() * kResponseCount)};
    return state.restored();
}

// One round of the UI thread's work.
void uiRound(ProcessorRig& session, PlugController& controller, VSTGUI::VST3Editor& editor,
             Automation& automation, Values& values)
{
    // Each tag moves on the controller and, through the automation at the same index, on the audio
    // thread, so both sides change the same parameters at once.
    for (size_t i = 0; i < Automation::kTags.size(); ++i)
    {
        const double value = values.next();
        controller.setParamNormalized(Automation::kTags[i], value);
        controller.performEdit(Automation::kTags[i], value);
        automation.send(i, value);
    }

    const std::vector<uint8_t> state = randomState(values);
    // The same bytes restore the processor and the controller, as a host loading a preset does.
    session.restore(state);
    controller.setComponentState(readOnlyStream(state));
    // Reading the state back must produce a whole state; anything else ends the run with status 1.
    if (session.state().size() != SavedState::kBytesWithResponse)
    {
        std::fprintf(stderr, "rumblet-stress: getState did not write a whole state\n");
        std::exit(1);
    }

    // owned() adopts the new message's reference, so it is released when the round ends.
    auto message = Steinberg::owned(new HostMessage());
    message->setMessageID(kSampleRateMessageId);
    // The rate switches at random between two values, so the controller sees changes.
    message->getAttributes()->setFloat(kSampleRateValueAttr, values.next() < 0.5 ? 48000 : 192000);
    controller.notify(message);

    drawOffscreen(editor, 640, 400);
}

} // namespace

int main(int argc, char** argv)
{
    const Limits limits = parseLimits(argc, argv);
    // Set before the controller creates its view, so the editor finds its resources.
    VSTGUI::setResourceDirectory(RUMBLET_RESOURCE_DIR);

    ProcessorRig session;
    HostApplication host;
    auto controller = Steinberg::owned(new PlugController());
    controller->initialize(&host);
    IPtr<IPlugView> view = owned(controller->createView(ViewType::kEditor));
    // The drawing helpers need a VST3Editor; any other view ends the run.
    auto* editor = dynamic_cast<VSTGUI::VST3Editor*>(view.get());
    if (!editor || !openOffscreen(*editor))
    {
        std::fprintf(stderr, "rumblet-stress: the editor does not open\n");
        return 1;
    }

    Automation automation;
    std::atomic<bool> stop{false};
    long blocks = 0;
    // The audio thread starts only once the editor is open; blocks is written there and read here
    // only after join().
    std::thread audio([&] { blocks = processUntil(*session.processor, automation, stop); });

    Values values;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(limits.seconds);
    long rounds = 0;
    while (rounds < limits.rounds && std::chrono::steady_clock::now() < deadline)
    {
        uiRound(session, *controller, *editor, automation, values);
        ++rounds;
    }
    // Set after the last UI round; the audio thread finishes its current block and returns.
    stop.store(true, std::memory_order_release);
    audio.join();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Teardown runs in reverse: the editor is closed, the view released, then the controller
    // terminated.
    closeOffscreen(*editor);
    view = nullptr;
    controller->terminate();
    std::printf("rumblet-stress: %ld blocks on the audio thread, %ld UI rounds, %.1f s\n", blocks,
                rounds, elapsed);
    return 0;
}
