/*
 * Implements the process command. It parses the options and refuses any output that would
 * overwrite an input, then reads the input audio file and starts a plug-in session at the chosen
 * rate, block size and precision. It renders the file through that session into a PendingFile,
 * writes the optional state and preset, commits every output and prints a one-line report. All
 * outputs are committed only at the end, after every write has happened.
 */
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/filesinuse.h"
#include "cli/processingrate.h"
#include "cli/processreport.h"
#include "cli/progress.h"
#include "cli/startingpoint.h"

#include "core/audiofile.h"
#include "core/audiosession.h"
#include "core/module.h"
#include "core/pendingfile.h"
#include "core/plugininstance.h"
#include "core/render.h"
#include "core/statefiles.h"

#include <cstdio>
#include <optional>
#include <set>
#include <string>

namespace vst3host::cli
{

namespace
{

// Upper bound for --block: 65536 frames.
constexpr int kMaxBlockSize = 1 << 16;

// blockSize and precision keep their defaults of 512 frames and 32-bit unless --block or
// --precision is given. stateOut and presetOut stay empty unless their options are given.
struct ProcessOptions
{
    std::string bundle;
    std::string input;
    std::string output;
    StartingPoint start;
    int blockSize = 512;
    int precision = 32;
    std::optional<std::string> stateOut, presetOut;
};

ProcessOptions parseOptions(Arguments arguments)
{
    // Starts from the starting-point options so their values are parsed in the same pass, then
    // adds the value-taking options of this command.
    std::set<std::string> valueOptions = startingPointOptions();
    valueOptions.insert({"--block", "--save-state", "--save-preset", "--precision"});
    const ParsedArguments parsed = parseArguments(arguments, valueOptions, {});
    if (parsed.positional.size() != 3)
        throw UsageError("expected BUNDLE IN OUT");
    ProcessOptions options;
    options.bundle = parsed.positional[0];
    options.input = parsed.positional[1];
    options.output = parsed.positional[2];
    options.start = parseStartingPoint(parsed);
    // parsed.last means only the last occurrence of a repeated option counts: --block 256 --block
    // 1024 uses 1024.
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
    if (const std::string* stateOut = parsed.last("--save-state"))
        options.stateOut = *stateOut;
    if (const std::string* presetOut = parsed.last("--save-preset"))
        options.presetOut = *presetOut;
    return options;
}

// Collects every file the run reads (the starting-point files and IN) and every file it writes
// (OUT and the optional state and preset files). Each is labelled with its option name, and the
// lists go to refuseOverwritingInputs before any file is opened.
void checkFilesInUse(const ProcessOptions& options)
{
    std::vector<FileArgument> inputs = options.start.inputFiles();
    inputs.push_back({"IN", options.input});
    std::vector<FileArgument> outputs{{"OUT", options.output}};
    if (options.stateOut)
        outputs.push_back({"--save-state", *options.stateOut});
    if (options.presetOut)
        outputs.push_back({"--save-preset", *options.presetOut});
    refuseOverwritingInputs(inputs, outputs);
}

int runProcess(Arguments arguments)
{
    const ProcessOptions options = parseOptions(arguments);
    checkFilesInUse(options);
    AudioFileReader reader(options.input);
    AudioSetup setup;
    setup.channels = reader.channels();
    // A given --rate is used as it is. Without one, the file's own rate must lie inside the
    // processing range or the run fails.
    setup.sampleRate =
        options.start.sampleRate
            ? *options.start.sampleRate
            : checkedProcessingRate(reader.sampleRate(), vst3host::quoted(options.input));
    setup.maxBlockSize = options.blockSize;
    setup.sampleSize =
        options.precision == 64 ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32;

    auto module = Module::load(options.bundle);
    auto plugin = PluginInstance::create(*module);
    auto session = startSession(*plugin, options.start, setup);

    PendingFile output(options.output);
    std::optional<PendingFile> stateOut, presetOut;
    if (options.stateOut)
        stateOut.emplace(*options.stateOut);
    if (options.presetOut)
        presetOut.emplace(*options.presetOut);

    // The output keeps the input's channel count and sample rate, even when --rate told the
    // plug-in a different rate.
    AudioFileWriter writer(output, reader.channels(), reader.sampleRate());
    {
        ProgressLine progress("processing " + options.input, reader.frames(), reader.sampleRate());
        renderFile(*session, reader, writer,
                   [&progress](std::int64_t done) { progress.update(done); });
    }
    // Parameter changes are flushed and the session is ended before the writer finishes and before
    // the plug-in's state is read, so the saved state includes every change flushed here.
    session->flushParameterChanges();
    session.reset();
    writer.finish();

    if (stateOut)
        stateOut->write(plugin->componentState());
    if (presetOut)
        presetOut->write(presetBytes(*plugin));
    // Commits happen only after all writes, so a failure while writing the state or the preset
    // leaves OUT uncommitted as well. The report follows the commits because it reads OUT back
    // from its final path.
    output.commit();
    if (stateOut)
        stateOut->commit();
    if (presetOut)
        presetOut->commit();
    // Progress and problems go to standard error; the result to standard output.
    std::printf("%s\n",
                processReport(options.input, options.output, plugin->controller()).c_str());
    return 0;
}

// Defined before registration in the same file, and definitions in one file are initialized in
// order, so kUsage and kSummary are ready when registration is built.
const std::string kUsage = "BUNDLE IN OUT " + std::string(kStartingPointUsage) +
                           " [--block N] [--precision 32|64] [--save-state FILE] "
                           "[--save-preset FILE.vstpreset]";
// Embeds processingRateRange() so that the help states the same bounds the checks enforce.
const std::string kSummary =
    "filters an audio file through the plug-in into a 32-bit float WAV at the file's rate;\n"
    "      --rate (" +
    processingRateRange() +
    ") changes only the rate the plug-in is told;\n"
    "      prints one line: the files, frames and rate, every parameter's value and the peaks;\n"
    "      no output may be an input or another output";

const CommandRegistration registration({"process", kUsage, kSummary, runProcess});

} // namespace

} // namespace vst3host::cli
