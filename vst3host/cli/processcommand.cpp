/*
 * Implements the process command: it reads an audio file, runs it through a plug-in and writes the
 * result, optionally saving the plug-in's state or preset afterwards. parseOptions validates the
 * arguments. runProcess restores a state or preset, resolves the --set values and sets them on the
 * controller. It then opens an AudioSession that gets the same values as queued parameter changes,
 * and renders the whole file. Every output is written before any is committed, so a failure while
 * saving state or preset means the audio output's commit is never reached.
 */
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/progress.h"
#include "cli/settings.h"

#include "core/audiofile.h"
#include "core/audiosession.h"
#include "core/module.h"
#include "core/pendingfile.h"
#include "core/plugininstance.h"
#include "core/render.h"
#include "core/statefiles.h"

#include <optional>

namespace vst3host::cli
{

namespace
{

// Upper bound for --block, 65536 frames; --block must be 1 to this.
constexpr int kMaxBlockSize = 1 << 16;

struct ProcessOptions
{
    std::string bundle;
    std::string input;
    std::string output;
    std::optional<double> sampleRate;
    int blockSize = 512;
    int precision = 32;
    std::vector<ParameterSetting> settings;
    std::optional<std::string> stateIn, stateOut, presetIn, presetOut;
};

std::optional<std::string> optionalValue(const ParsedArguments& parsed, const char* option)
{
    const std::string* value = parsed.last(option);
    // A copy of the option's last value, or empty when the option was not given.
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

ProcessOptions parseOptions(Arguments arguments)
{
    const ParsedArguments parsed =
        parseArguments(arguments,
                       {"--rate", "--block", "--set", "--state", "--save-state", "--preset",
                        "--save-preset", "--precision"},
                       {});
    if (parsed.positional.size() != 3)
        throw UsageError("expected BUNDLE IN OUT");
    ProcessOptions options;
    options.bundle = parsed.positional[0];
    options.input = parsed.positional[1];
    options.output = parsed.positional[2];
    if (const std::string* rate = parsed.last("--rate"))
    {
        options.sampleRate = parseNumber(*rate, "--rate");
        if (*options.sampleRate <= 0)
            throw UsageError("--rate: the sample rate must be above 0 Hz");
    }
    if (const std::string* block = parsed.last("--block"))
    {
        options.blockSize = parseInteger(*block, "--block");
        if (options.blockSize < 1 || options.blockSize > kMaxBlockSize)
            throw UsageError("--block: the block size must be 1 to " +
                             std::to_string(kMaxBlockSize));
    }
    if (const std::string* precision = parsed.last("--precision"))
    {
        options.precision = parseInteger(*precision, "--precision");
        if (options.precision != 32 && options.precision != 64)
            throw UsageError("--precision: 32 or 64");
    }
    options.settings = parseSettings(parsed);
    options.stateIn = optionalValue(parsed, "--state");
    options.stateOut = optionalValue(parsed, "--save-state");
    options.presetIn = optionalValue(parsed, "--preset");
    options.presetOut = optionalValue(parsed, "--save-preset");
    if (options.stateIn && options.presetIn)
        throw UsageError("--state and --preset both set the plug-in's state: give one");
    return options;
}

void restoreStartingState(const ProcessOptions& options, PluginInstance& plugin)
{
    if (options.stateIn)
        plugin.restoreComponentState(readStateFile(*options.stateIn),
                                     vst3host::quoted(*options.stateIn));
    if (options.presetIn)
        loadPresetFile(plugin, *options.presetIn);
}

int runProcess(Arguments arguments)
{
    const ProcessOptions options = parseOptions(arguments);
    // The input is opened before the plug-in loads, so a file that cannot be read fails without
    // loading the bundle.
    AudioFileReader reader(options.input);
    auto module = Module::load(options.bundle);
    auto plugin = PluginInstance::create(*module);
    restoreStartingState(options, *plugin);
    const auto settings = resolveSettings(options.settings, *plugin);
    for (const auto& [tag, value] : settings)
        if (auto* controller = plugin->controller())
            controller->setParamNormalized(tag, value);

    PendingFile output(options.output);
    std::optional<PendingFile> stateOut, presetOut;
    if (options.stateOut)
        stateOut.emplace(*options.stateOut);
    if (options.presetOut)
        presetOut.emplace(*options.presetOut);

    // The writer always takes the file's own rate, and --rate changes only setup.sampleRate, the
    // rate the plug-in is told. For example, a 44100 Hz file with --rate 96000 is still written at
    // 44100 Hz.
    AudioFileWriter writer(output, reader.channels(), reader.sampleRate());
    {
        AudioSetup setup;
        setup.channels = reader.channels();
        setup.sampleRate = options.sampleRate.value_or(double(reader.sampleRate()));
        setup.maxBlockSize = options.blockSize;
        setup.sampleSize =
            options.precision == 64 ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32;
        AudioSession session(*plugin, setup);
        for (const auto& [tag, value] : settings)
            session.queueParameterChange(tag, value);
        ProgressLine progress("processing " + options.input, reader.frames(), reader.sampleRate());
        renderFile(session, reader, writer,
                   [&progress](std::int64_t done) { progress.update(done); });
        // Delivers any parameter changes still queued after rendering, so they reach the processor
        // even when no block carried them.
        session.flushParameterChanges();
    }
    writer.finish();

    // Read only after the session has ended, so it is the state as processing left it.
    if (stateOut)
        stateOut->write(plugin->componentState());
    if (presetOut)
        presetOut->write(presetBytes(*plugin));
    // Commits come last, one after another, once every write has succeeded.
    output.commit();
    if (stateOut)
        stateOut->commit();
    if (presetOut)
        presetOut->commit();
    return 0;
}

const CommandRegistration registration({
    "process",
    "BUNDLE IN OUT [--rate HZ] [--block N] [--set NAME_OR_TAG=VALUE]... [--state FILE] "
    "[--save-state FILE] [--preset FILE.vstpreset] [--save-preset FILE.vstpreset] "
    "[--precision 32|64]",
    "filters an audio file through the plug-in into a 32-bit float WAV at the file's rate\n"
    "      (--rate only changes the rate the plug-in is told); --set values are normalized",
    runProcess,
});

} // namespace

} // namespace vst3host::cli
