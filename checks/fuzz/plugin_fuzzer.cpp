// The whole plug-in as hosts drive it, from bytes: set-ups at any rate (192 kHz and above
// included), activation, bus layouts changed while active, restored states, and blocks of 0 to
// 8192 samples in 32 or 64 bits on 1, 2 or 6 channels with parameter values of every kind (NaN,
// infinities, huge), silence flags, and separate, in-place and shared buffers.
// After every block: no output channel left unwritten; a block flagged silent cleared, a dry one
// an exact copy once a switch has faded, channels without an input silent; bounded output at a
// standard rate, knobs standing or jumping (the processor clamps them into 0..1); and the
// processor holds the last finite values the host sent, clamped.

#include "expect.h"
#include "expectedsettings.h"
#include "hostblock.h"
#include "processorrig.h"

#include "plugids.h"
#include "samplerates.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

constexpr int kMaxSteps = 48;
// Samples times channels per input, so that every input runs in a few milliseconds.
constexpr int64_t kSampleBudget = 1 << 18;

constexpr SpeakerArrangement kArrangements[] = {SpeakerArr::kMono, SpeakerArr::kStereo,
                                                SpeakerArr::k51};
constexpr int32 kChannelCounts[] = {1, 2, 6};
// The eight parameters and one tag the plug-in does not have.
constexpr ParamID kTags[] = {kBypassId, kLowId,     kMidId,      kHighId, kGainId,
                             kOnId,     kVoicingId, kResponseId, 4242};

double parameterValue(FuzzedDataProvider& in)
{
    static const double notable[] = {0.0,
                                     1.0,
                                     0.5,
                                     0.25,
                                     std::nextafter(0.5, 1.0),
                                     -0.0,
                                     -1.0,
                                     2.0,
                                     1e300,
                                     -1e300,
                                     std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::denorm_min()};
    switch (in.ConsumeIntegralInRange(0, 3))
    {
    case 0:
        return in.PickValueInArray(notable);
    case 1:
        return std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
    default:
        return in.ConsumeProbability<double>();
    }
}

// What the filter's histories went through since activation started them afresh, and so what
// its output must stay within: at a standard rate, where the knobs (clamped into 0..1) keep
// the network stable, the same bound whether they stand still or jump, since a change glides;
// a rate outside the standard ones may have left any value in the histories.
class HistoryRecord
{
public:
    OutputRange filtered(bool sane)
    {
        this->sane = this->sane && sane;
        return this->sane ? OutputRange::bounded : OutputRange::any;
    }

private:
    bool sane = true;
};

// How long the effect has been switched out, in samples processed since activation: a switch
// crossfades over 10 ms, after which the output is the input exactly.
class DryRecord
{
public:
    bool settled(double rate) const { return double(samples) >= rate * 0.01 + 1; }
    void after(int32_t n, bool engaged, bool switched)
    {
        samples = engaged || switched ? 0 : samples + n;
    }
    void restart() { samples = 0; }

private:
    int64_t samples = 0;
};

// A host's session with one processor, step by step as the bytes say.
class HostSession
{
public:
    explicit HostSession(FuzzedDataProvider& in) : in(in) {}

    void run()
    {
        for (int step = 0; step < kMaxSteps && in.remaining_bytes() > 0 && budget > 0; ++step)
        {
            switch (in.ConsumeIntegralInRange(0, 9))
            {
            case 0:
                setUp();
                break;
            case 1:
                switchActivation();
                break;
            case 2:
                arrangeBuses();
                break;
            case 3:
                restoreState();
                break;
            default:
                processBlock();
                break;
            }
            expectHeldValues();
        }
    }

private:
    void expectHeldValues() const
    {
        expect(session.state() == expected.stateBytes(),
               "the processor does not hold the last finite values it was sent");
    }

    void setUp()
    {
        double rate;
        switch (in.ConsumeIntegralInRange(0, 7))
        {
        case 0:
            // Around the accepted range too: refused rates pass the input dry.
            rate = in.ConsumeFloatingPointInRange(kLowestSampleRate / 2, kHighestSampleRate * 2);
            break;
        case 1:
            rate = std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
            break;
        default:
            rate = in.PickValueInArray(kStandardRates);
            break;
        }
        standardRate = std::find(std::begin(kStandardRates), std::end(kStandardRates), rate) !=
                       std::end(kStandardRates);
        // A refused 64-bit set-up does not stop every host from sending 64-bit blocks.
        hostSampleSize = in.ConsumeBool() ? kSample64 : kSample32;
        const tresult result = session.setup(rate, hostSampleSize);
        trace("setupProcessing %g Hz, %s: %d", rate,
              hostSampleSize == kSample64 ? "64-bit" : "32-bit", int(result));
        sampleRate = rate;
        histories = {};
        dryFor.restart();
    }

    void switchActivation()
    {
        session.setActive(!session.isActive());
        trace("setActive(%d)", int(session.isActive()));
        histories = {};
        dryFor.restart();
    }

    // From the audio side too: hosts change layouts while active and ignore the answer.
    void arrangeBuses()
    {
        SpeakerArrangement inputs = in.PickValueInArray(kArrangements);
        SpeakerArrangement outputs = in.PickValueInArray(kArrangements);
        const tresult result = session.processor->setBusArrangements(&inputs, 1, &outputs, 1);
        trace("setBusArrangements %d in, %d out channels: %d", SpeakerArr::getChannelCount(inputs),
              SpeakerArr::getChannelCount(outputs), int(result));
    }

    void restoreState()
    {
        const std::vector<uint8_t> bytes =
            in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 28));
        const tresult result = session.restore(bytes);
        trace("setState of %zu bytes: %d", bytes.size(), int(result));
        if (result == kResultOk)
            if (const auto state = SavedState::decode(bytes))
                expected.restore(*state);
    }

    BlockLayout blockLayout()
    {
        BlockLayout layout;
        layout.inputs = in.PickValueInArray(kChannelCounts);
        layout.outputs = in.PickValueInArray(kChannelCounts);
        const int64_t room = budget / std::max(layout.inputs, layout.outputs);
        layout.samples = int32_t(
            std::min<int64_t>(in.ConsumeIntegralInRange<int32_t>(0, kMaxBlockSamples), room));
        layout.sharedInput = in.ConsumeBool();
        layout.inPlace = in.ConsumeIntegral<uint8_t>();
        const uint64_t every = (uint64_t(1) << layout.inputs) - 1;
        switch (in.ConsumeIntegralInRange(0, 3))
        {
        case 0:
            layout.silenceFlags = every;
            break;
        case 1:
            layout.silenceFlags = in.ConsumeIntegral<uint64_t>() & every;
            break;
        default:
            break;
        }
        layout.noiseSeed = in.ConsumeIntegral<uint32_t>();
        // Hosts send null channel pointers for an inactive bus, with samples or without.
        if (layout.samples == 0 || in.ConsumeIntegralInRange(0, 7) == 0)
            layout.missing = BlockLayout::Missing(in.ConsumeIntegralInRange(0, 2));
        return layout;
    }

    // Queues for some of the tags. A queue whose last point is not finite is not finite
    // throughout, so "ignore it" means the same whichever point a reader falls back on.
    std::vector<std::pair<ParamID, double>> queueChanges(ParameterChanges& changes)
    {
        std::vector<std::pair<ParamID, double>> sent;
        const uint8_t chosen = in.ConsumeIntegral<uint8_t>();
        for (size_t t = 0; t < std::size(kTags); ++t)
        {
            if (!((chosen >> t) & 1))
                continue;
            const int points = in.ConsumeIntegralInRange(1, 3);
            const double last = parameterValue(in);
            int32 index = 0;
            IParamValueQueue* queue = changes.addParameterData(kTags[t], index);
            for (int p = 0; p < points; ++p)
            {
                const double value =
                    p + 1 == points || !std::isfinite(last) ? last : parameterValue(in);
                queue->addPoint(p, value, index);
            }
            sent.emplace_back(kTags[t], last);
            trace("  queue %u: %d points, last %g", unsigned(kTags[t]), points, last);
        }
        return sent;
    }

    void processBlock()
    {
        const BlockLayout layout = blockLayout();
        const bool buses = in.ConsumeIntegralInRange(0, 15) != 0;
        const bool sixtyFour = in.ConsumeIntegralInRange(0, 3) == 0 ? hostSampleSize == kSample32
                                                                    : hostSampleSize == kSample64;
        trace("process %d samples, %s, %d in, %d out channels, %s, in place %02x, silence %llx, "
              "missing %d%s",
              layout.samples, sixtyFour ? "64-bit" : "32-bit", layout.inputs, layout.outputs,
              layout.sharedInput ? "one input buffer" : "own input buffers", layout.inPlace,
              (unsigned long long)layout.silenceFlags, int(layout.missing),
              buses ? "" : ", no buses");
        ParameterChanges changes(int32(std::size(kTags)));
        const auto sent = queueChanges(changes);
        budget -= int64_t(layout.samples) * std::max(layout.inputs, layout.outputs) + 1;
        // The buffers are large: made once for the whole run.
        static HostBlock<Sample32> thirtyTwoBit;
        static HostBlock<Sample64> sixtyFourBit;
        if (sixtyFour)
            process(sixtyFourBit, kSample64, layout, buses, changes, sent);
        else
            process(thirtyTwoBit, kSample32, layout, buses, changes, sent);
    }

    template <typename Sample>
    void process(HostBlock<Sample>& block, int32 sampleSize, const BlockLayout& layout, bool buses,
                 ParameterChanges& changes, const std::vector<std::pair<ParamID, double>>& sent)
    {
        AudioBusBuffers input{}, output{};
        block.prepare(layout, input, output);
        ProcessData data = blockData(input, output, layout.samples, sampleSize);
        if (!buses)
        {
            data.numInputs = data.numOutputs = 0;
            data.inputs = data.outputs = nullptr;
        }
        data.inputParameterChanges = &changes;
        session.processor->process(data);

        const bool settledDry = dryFor.settled(sampleRate);
        bool switched = false;
        for (const auto& [tag, value] : sent)
        {
            expected.apply(tag, value);
            switched = switched || tag == kOnId || tag == kBypassId;
        }
        expectHeldValues();
        trace("  now Low %g, Mid %g, High %g, Gain %g, %s", expected.knobs[0], expected.knobs[1],
              expected.knobs[2], expected.knobs[3], expected.engaged() ? "in" : "out");
        if (!buses || !session.isActive())
            return;
        dryFor.after(layout.samples, expected.engaged(), switched);
        // Silence is cleared once the filter has rung out, and it says so in the output's
        // flags; until then, and while a switch fades, the output is filtered output.
        const BlockPath path =
            layout.allInputsSilent() && output.silenceFlags != 0 ? BlockPath::silent
            : !layout.allInputsSilent() && !expected.engaged() && !switched && settledDry
                ? BlockPath::dry
                : BlockPath::filtered;
        OutputRange range = OutputRange::any;
        if (path == BlockPath::filtered && layout.samples > 0)
            range = histories.filtered(standardRate && expected.knobsWithinUnitRange());
        block.check(path, range);
    }

    FuzzedDataProvider& in;
    ProcessorRig session;
    ExpectedSettings expected;
    int32 hostSampleSize = kSample32;
    bool standardRate = true;
    double sampleRate = 44100;
    HistoryRecord histories;
    DryRecord dryFor;
    int64_t budget = kSampleBudget;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    HostSession(in).run();
    return 0;
}
