// The LV2 plug-in as hosts drive it, from bytes: instantiated at any rate (the refused ones
// included), its ports connected, left unconnected or reconnected to new buffers between runs,
// the outputs in place on the inputs or sharing one buffer, control values of every kind on
// every run (NaN, infinities, out of range, any bits), runs of 0 to 8192 frames, activation
// repeated.
// After every run: nothing written outside the buffers, no control port written, no input
// written unless an output shares it; every connected output sample written; at a refused rate
// the input passed through exactly (silence without one); at a standard rate with inputs within
// -1..1, the output finite.

#include "expect.h"

#include "lv2plugin.h"
#include "ports.h"
#include "samplerates.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;
using namespace Veldrane::Kelmora::Lv2;

namespace
{

constexpr int kMaxSteps = 48;
constexpr uint32_t kMaxFrames = 8192;
// Frames per input, so that every input runs in a few milliseconds.
constexpr int64_t kFrameBudget = 1 << 17;
// Samples around every buffer that the plug-in must leave alone.
constexpr size_t kGuard = 16;
// What the host leaves in buffers and guards: a NaN with a payload no arithmetic produces.
const float kMark = std::bit_cast<float>(0x7fa5a5a5u);

bool isMark(float value)
{
    return std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(kMark);
}

double sampleRate(FuzzedDataProvider& in)
{
    static const double refused[] = {0.0,
                                     -48000.0,
                                     7999.0,
                                     768001.0,
                                     1e12,
                                     std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::denorm_min()};
    switch (in.ConsumeIntegralInRange(0, 3))
    {
    case 0:
        return in.PickValueInArray(refused);
    case 1:
        return std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
    default:
        return in.PickValueInArray(kStandardRates);
    }
}

float controlValue(FuzzedDataProvider& in)
{
    static const float notable[] = {0.0f,
                                    1.0f,
                                    0.5f,
                                    25.0f,
                                    24.5f,
                                    26.0f,
                                    -0.0f,
                                    -1.0f,
                                    1e30f,
                                    -1e30f,
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::denorm_min()};
    switch (in.ConsumeIntegralInRange(0, 3))
    {
    case 0:
        return in.PickValueInArray(notable);
    case 1:
        return std::bit_cast<float>(in.ConsumeIntegral<uint32_t>());
    case 2:
        return float(in.ConsumeIntegralInRange(0, 25));
    default:
        return in.ConsumeProbability<float>();
    }
}

// An audio buffer with guards on both sides, at an address of its own.
struct Buffer
{
    std::vector<float> samples = std::vector<float>(kMaxFrames + 2 * kGuard, kMark);
    float* data() { return samples.data() + kGuard; }
    bool guardsIntact() const
    {
        return std::all_of(samples.begin(), samples.begin() + kGuard, isMark) &&
               std::all_of(samples.end() - kGuard, samples.end(), isMark);
    }
};

// How the host wires the audio ports for one run.
enum class Wiring : uint8_t
{
    Separate,
    InPlace,      // each output on its own input
    SharedOutput, // both outputs on one buffer
    Unconnected,  // some ports null
};

class Host
{
public:
    Host(FuzzedDataProvider& in) : in(in), rate(sampleRate(in))
    {
        instance = plugin.instantiate(&plugin, rate, "", features);
        expect(instance != nullptr, "instantiate refused a rate instead of passing through");
        trace("instantiate %g", rate);
        for (const ControlPort& control : kControls)
        {
            controls[control.port] =
                portValue(control, paramInfo(control.param).defaultValue);
            plugin.connect_port(instance, control.port, &controls[control.port]);
        }
    }
    ~Host()
    {
        if (active)
            plugin.deactivate(instance);
        plugin.cleanup(instance);
    }

    void step()
    {
        switch (in.ConsumeIntegralInRange(0, 5))
        {
        case 0:
            setActive(!active);
            break;
        case 1:
        {
            // A port the plug-in does not have, or a control left unconnected.
            const uint32_t port = in.ConsumeIntegralInRange<uint32_t>(kInputLeft, kPortCount + 2);
            const bool none = in.ConsumeBool();
            if (port >= kPortCount || (none && port >= kLow))
            {
                plugin.connect_port(instance, port, none ? nullptr : &controls[0]);
                if (port < kPortCount)
                    unconnected[port] = true;
                trace("connect %u %s", port, none ? "null" : "elsewhere");
            }
            break;
        }
        case 2:
        {
            const ControlPort& control = in.PickValueInArray(kControls);
            if (unconnected[control.port])
                plugin.connect_port(instance, control.port, &controls[control.port]);
            unconnected[control.port] = false;
            controls[control.port] = controlValue(in);
            trace("control %s %g", control.symbol, double(controls[control.port]));
            break;
        }
        default:
            run();
            break;
        }
    }

    bool spent() const { return frameBudget <= 0; }

private:
    void setActive(bool on)
    {
        if (on)
            plugin.activate(instance);
        else
            plugin.deactivate(instance);
        active = on;
        trace(on ? "activate" : "deactivate");
    }

    void run()
    {
        if (!active)
            setActive(true);
        const uint32_t frames = in.ConsumeIntegralInRange<uint32_t>(0, kMaxFrames);
        frameBudget -= std::max<int64_t>(frames, 1);
        const auto wiring = Wiring(in.ConsumeIntegralInRange(0, 3));
        const bool bounded = in.ConsumeBool();
        // New buffers every run: hosts may hand over others each time.
        std::array<std::unique_ptr<Buffer>, 4> buffers;
        for (auto& buffer : buffers)
            buffer = std::make_unique<Buffer>();
        std::array<float*, 4> ports{};
        for (int ch = 0; ch < 2; ++ch)
        {
            float* input = buffers[size_t(ch)]->data();
            for (uint32_t i = 0; i < frames; ++i)
            {
                input[i] = bounded ? in.ConsumeFloatingPointInRange(-1.0f, 1.0f)
                                   : std::bit_cast<float>(in.ConsumeIntegral<uint32_t>());
                // The fuzzer learns the mark from the checks: an input must not hold it.
                if (isMark(input[i]))
                    input[i] = 0;
            }
            ports[size_t(ch)] = input;
            ports[size_t(2 + ch)] = wiring == Wiring::InPlace ? input
                                    : wiring == Wiring::SharedOutput
                                        ? buffers[2]->data()
                                        : buffers[size_t(2 + ch)]->data();
        }
        if (wiring == Wiring::Unconnected)
            for (auto& port : ports)
                if (in.ConsumeBool())
                    port = nullptr;
        for (uint32_t port = kInputLeft; port <= kOutputRight; ++port)
            plugin.connect_port(instance, port, ports[port]);
        const std::vector<float> inputs[2] = {copy(ports[0], frames), copy(ports[1], frames)};
        const auto controlsBefore = controls;
        trace("run %u wiring %d%s", frames, int(wiring), bounded ? " bounded" : "");

        plugin.run(instance, frames);

        for (const auto& buffer : buffers)
            expect(buffer->guardsIntact(), "written outside a buffer");
        expect(std::memcmp(&controls, &controlsBefore, sizeof controls) == 0,
               "a control port was written");
        for (int ch = 0; ch < 2; ++ch)
        {
            const float* input = ports[size_t(ch)];
            const float* output = ports[size_t(2 + ch)];
            if (frames > 0 && input && input != ports[2] && input != ports[3])
                expect(std::memcmp(input, inputs[ch].data(), frames * sizeof(float)) == 0,
                       "an input was written");
            if (!output)
                continue;
            for (uint32_t i = 0; i < frames; ++i)
                expect(!isMark(output[i]), "an output sample left unwritten");
            if (wiring == Wiring::SharedOutput)
                continue;
            if (!sampleRateAccepted(rate))
                for (uint32_t i = 0; i < frames; ++i)
                    expect(std::bit_cast<uint32_t>(output[i]) ==
                               (input ? std::bit_cast<uint32_t>(inputs[ch][i]) : 0u),
                           "a refused rate did not pass the input through");
            else if (bounded && isStandard(rate))
                for (uint32_t i = 0; i < frames; ++i)
                    expect(std::isfinite(output[i]), "output not finite");
        }
    }

    static std::vector<float> copy(const float* samples, uint32_t frames)
    {
        return samples ? std::vector<float>(samples, samples + frames) : std::vector<float>();
    }

    static bool isStandard(double rate)
    {
        return std::find(std::begin(kStandardRates), std::end(kStandardRates), rate) !=
               std::end(kStandardRates);
    }

    static constexpr const LV2_Feature* features[] = {nullptr};
    FuzzedDataProvider& in;
    const LV2_Descriptor& plugin = descriptor();
    double rate;
    LV2_Handle instance{nullptr};
    bool active{false};
    int64_t frameBudget{kFrameBudget};
    std::array<float, kPortCount> controls{};
    std::array<bool, kPortCount> unconnected{};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Host host(in);
    for (int step = 0; step < kMaxSteps && in.remaining_bytes() > 0 && !host.spent(); ++step)
        host.step();
    return 0;
}
