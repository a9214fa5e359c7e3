/*
 * Looks up best-of figures from the reporter by exact benchmark name and prints one `name = value`
 * line for each. Most lines are quotients of two per-frame or per-sample counters; the rest are
 * raw times scaled to ns, µs or ms. A figure whose benchmark did not run, or a zero divisor,
 * carries std::nullopt through quotient and scaled and prints as "n/a", so a filtered run still
 * prints every line. Names include the suffix the benchmark library appends, such as "/512" or
 * "/frames:512/every:8", and must match the registered names character for character.
 */
#include "ratios.h"

#include <fstream>
#include <iomanip>
#include <optional>
#include <string>

namespace RumbletBench
{

namespace
{

// Reads the counter named "per_frame" that per-frame benchmarks report; it is absent if the
// benchmark was not run.
std::optional<double> perFrame(const BestOfReporter& r, const std::string& name)
{
    return r.counter(name, "per_frame");
}

// A zero divisor gives "n/a" rather than an infinity. For example, 2e-9 over 1e-9 gives 2.
std::optional<double> quotient(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b || *b == 0)
        return std::nullopt;
    return *a / *b;
}

std::optional<double> scaled(std::optional<double> v, double factor)
{
    if (!v)
        return std::nullopt;
    return *v * factor;
}

// setprecision stays set on the stream, so it applies to every later value as well. With default
// formatting that means four significant digits, so 0.123456 prints as 0.1235.
void line(std::ostream& out, const std::string& name, std::optional<double> value)
{
    out << name << " = ";
    if (value)
        out << std::setprecision(4) << *value;
    else
        out << "n/a";
    out << '\n';
}

// Reads the first "model name" line from /proc/cpuinfo and skips the colon and the space after it.
// If the file cannot be read, or no such line exists, it falls back to "unknown".
std::string processorName()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string text; std::getline(cpuinfo, text);)
        if (text.rfind("model name", 0) == 0)
            return text.substr(text.find(':') + 2);
    return "unknown";
}

} // namespace

void printRatios(const BestOfReporter& r, std::ostream& out)
{
    // Seconds per frame of the block filter at a given size; most ratios below use it at 512 as
    // their numerator or denominator.
    const auto ours = [&](const char* size)
    { return perFrame(r, std::string("filter/processAudio<float>/") + size); };
    // This counter is per sample, not per frame, so filter_vs_floor sets one filtered frame
    // against one step of the dependent chain.
    const auto floor = [&](const char* size)
    { return r.counter(std::string("floor/dependent_chain/") + size, "per_sample"); };
    // The shared denominator for both denormal lines, so they can be read against each other
    // directly.
    const auto tailNormal = perFrame(r, "tail/normal");

    out << "processor = " << processorName() << '\n';
    line(out, "filter_vs_floor", quotient(ours("512"), floor("512")));
    line(out, "filter_vs_baseline",
         quotient(ours("512"), perFrame(r, "filter/baseline<float>/512")));
    line(out, "filter_vs_faust", quotient(ours("512"), perFrame(r, "filter/faust<float>/512")));
    line(out, "automation_overhead",
         quotient(perFrame(r, "stream32/knobs_moving"), perFrame(r, "stream32/knobs_fixed")));
    line(out, "denormal_tail", quotient(perFrame(r, "tail/subnormal"), tailNormal));
    line(out, "denormal_tail_ftz", quotient(perFrame(r, "tail/subnormal_ftz"), tailNormal));

    line(out, "filter_vs_floor_64", quotient(ours("64"), floor("64")));
    line(out, "filter_vs_floor_4096", quotient(ours("4096"), floor("4096")));
    line(out, "filter_vs_baseline_double",
         quotient(perFrame(r, "filter/processAudio<double>/512"),
                  perFrame(r, "filter/baseline<double>/512")));
    line(out, "double_vs_float",
         quotient(perFrame(r, "filter/processAudio<double>/512"), ours("512")));
    line(out, "precise_vs_single",
         quotient(perFrame(r, "filter/processAudio<float>@192kHz/512"), ours("512")));
    line(out, "process_vs_filter",
         quotient(perFrame(r, "process/filtered<float>/512"), ours("512")));
    line(out, "dry_vs_filter", quotient(perFrame(r, "process/dry<float>/512"), ours("512")));
    line(out, "silent_vs_filter", quotient(perFrame(r, "process/silent<float>/512"), ours("512")));
    // A block in which a knob moves against a block in which none does, through the processor.
    for (const char* size : {"64", "512", "4096"})
        line(out, std::string("moving_vs_still_") + size,
             quotient(perFrame(r, std::string("process/moving<float>/") + size),
                      perFrame(r, std::string("process/filtered<float>/") + size)));
    // Three knobs with a point every 8 samples, and with one every sample, against a still block.
    for (const char* every : {"8", "1"})
        line(
            out, std::string("automated_every_") + every + "_vs_still_512",
            quotient(perFrame(r, std::string("process/automated<float>/frames:512/every:") + every),
                     perFrame(r, "process/filtered<float>/512")));
    // Seconds per iteration times 1e6 gives microseconds for one set-up plus one activate and
    // deactivate pair.
    line(out, "setup_48k_us", scaled(r.secondsPerIteration("process/setup/rate:48000"), 1e6));
    line(out, "setup_768k_us", scaled(r.secondsPerIteration("process/setup/rate:768000"), 1e6));
    line(out, "fading_vs_still_64",
         quotient(perFrame(r, "process/fading<float>/64"),
                  perFrame(r, "process/filtered<float>/64")));
    line(out, "filter_512_ns_per_frame", scaled(ours("512"), 1e9));
    line(out, "floor_512_ns_per_sample", scaled(floor("512"), 1e9));
    line(out, "faust_512_ns_per_frame", scaled(perFrame(r, "filter/faust<float>/512"), 1e9));
    // The matched design: a still block against Classic's, a moving one against its still one
    // and against Classic's moving one, and one redesign.
    for (const char* size : {"64", "512", "4096"})
    {
        // For example, with kind "moving" and size "512" this looks up
        // "process/moving_circuit<float>/512", while classic looks up "process/moving<float>/512".
        const auto circuit = [&](const char* kind)
        { return perFrame(r, std::string("process/") + kind + "_circuit<float>/" + size); };
        const auto classic = [&](const char* kind)
        { return perFrame(r, std::string("process/") + kind + "<float>/" + size); };
        line(out, std::string("circuit_still_vs_classic_still_") + size,
             quotient(circuit("filtered"), classic("filtered")));
        line(out, std::string("circuit_moving_vs_still_") + size,
             quotient(circuit("moving"), circuit("filtered")));
        line(out, std::string("circuit_moving_vs_classic_moving_") + size,
             quotient(circuit("moving"), classic("moving")));
    }
    line(out, "design_ns", scaled(r.secondsPerIteration("design/full"), 1e9));
    line(out, "design_circuit_ns", scaled(r.secondsPerIteration("design/full_circuit"), 1e9));
    line(out, "design_skipped_ns", scaled(r.secondsPerIteration("design/skipped"), 1e9));
    line(out, "magnitude_call_ns",
         scaled(r.counter("display/magnitudeForFrequency", "per_call"), 1e9));
    line(out, "response_draw_us", scaled(r.secondsPerIteration("display/response_draw"), 1e6));
    // The LV2 run() against the VST 3 process() on the same block, and what each format's glue
    // adds to the bare engine per call at 64 frames.
    const auto lv2 = [&](const char* size)
    { return perFrame(r, std::string("lv2/run<float>/") + size); };
    const auto vst3 = [&](const char* size)
    { return perFrame(r, std::string("process/filtered<float>/") + size); };
    const auto engine = [&](const char* size)
    { return perFrame(r, std::string("engine/process<float>/") + size); };
    // Turns a per-frame gap into nanoseconds per call at 64 frames. With format 3e-9 and engine
    // 2e-9 seconds per frame, the result is 1e-9 × 64 × 1e9 = 64 ns. A format that runs faster
    // than the bare engine gives a negative figure.
    const auto perCallOver = [&](std::optional<double> format)
    {
        const std::optional<double> bare = engine("64");
        return format && bare ? std::optional<double>((*format - *bare) * 64 * 1e9) : std::nullopt;
    };
    line(out, "lv2_vs_vst3_64", quotient(lv2("64"), vst3("64")));
    line(out, "lv2_vs_vst3_512", quotient(lv2("512"), vst3("512")));
    line(out, "lv2_vs_vst3_4096", quotient(lv2("4096"), vst3("4096")));
    line(out, "lv2_vs_engine_64", quotient(lv2("64"), engine("64")));
    line(out, "lv2_overhead_per_run_64_ns", perCallOver(lv2("64")));
    line(out, "vst3_overhead_per_process_64_ns", perCallOver(vst3("64")));
    // The fresh-process probe's name, reused below with the suffix "_editor_at_2x" for the editor
    // opened at double scale.
    const std::string fresh = "host/first_load_in_fresh_process";
    line(out, "host_first_load_to_first_block_ms", scaled(r.counter(fresh, "first_block_s"), 1e3));
    line(out, "host_reload_to_first_block_ms",
         scaled(r.counter("host/load_to_first_block", "first_block_s"), 1e3));
    // Resident-set counters are already in KiB and pass through unscaled.
    line(out, "host_rss_editor_closed_kib", r.counter(fresh, "editor_closed_kib"));
    line(out, "host_rss_editor_open_kib", r.counter(fresh, "editor_open_kib"));
    line(out, "host_rss_editor_open_2x_kib",
         r.counter(fresh + "_editor_at_2x", "editor_open_kib"));
}

} // namespace RumbletBench
