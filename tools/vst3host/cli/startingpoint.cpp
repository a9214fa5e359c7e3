/*
 * Turns the starting-point options into a StartingPoint and brings a plug-in to it.
 * parseStartingPoint reads --set, --state, --preset and --rate from the parsed arguments.
 * startSession then restores the state or preset and resolves the --set values against the
 * plug-in. It sets them on the controller when there is one, and queues the same values on a new
 * AudioSession for the processor.
 */
#include "cli/startingpoint.h"

#include "cli/processingrate.h"

#include "core/hosterror.h"
#include "core/plugininstance.h"
#include "core/statefiles.h"

namespace vst3host::cli
{

std::vector<FileArgument> StartingPoint::inputFiles() const
{
    std::vector<FileArgument> files;
    // The state comes before the preset in the list; parseStartingPoint lets at most one of them
    // be set.
    if (stateFile)
        files.push_back({"--state", *stateFile});
    if (presetFile)
        files.push_back({"--preset", *presetFile});
    return files;
}

std::set<std::string> startingPointOptions()
{
    return {"--set", "--state", "--preset", "--rate"};
}

StartingPoint parseStartingPoint(const ParsedArguments& parsed)
{
    StartingPoint start;
    start.settings = parseSettings(parsed);
    if (const std::string* state = parsed.last("--state"))
        start.stateFile = *state;
    if (const std::string* preset = parsed.last("--preset"))
        start.presetFile = *preset;
    if (start.stateFile && start.presetFile)
        throw UsageError("--state and --preset both set the plug-in's state: give one");
    start.sampleRate = parseProcessingRate(parsed);
    return start;
}

std::unique_ptr<AudioSession> startSession(PluginInstance& plugin, const StartingPoint& start,
                                           const AudioSetup& setup)
{
    if (start.stateFile)
        plugin.restoreComponentState(readStateFile(*start.stateFile),
                                     vst3host::quoted(*start.stateFile));
    if (start.presetFile)
        loadPresetFile(plugin, *start.presetFile);
    // Resolved before the session is built, so a --set the plug-in cannot take throws UsageError
    // before the processor is set up.
    const ResolvedSettings settings = resolveSettings(start.settings, plugin);
    if (auto* controller = plugin.controller())
        for (const auto& [tag, value] : settings)
            controller->setParamNormalized(tag, value);
    auto session = std::make_unique<AudioSession>(plugin, setup);
    for (const auto& [tag, value] : settings)
        session->queueParameterChange(tag, value);
    return session;
}

} // namespace vst3host::cli
