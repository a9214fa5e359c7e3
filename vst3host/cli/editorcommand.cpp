/*
 * Implements the editor command: it loads a plug-in, brings it to the --state and --set values and
 * opens its editor in an X11 window. It then either saves one frame as PNG or, with --interactive,
 * runs the window until it closes. parseOptions checks the arguments, and prepare builds the
 * AudioSession that lives as long as the editor. runEditor starts a private virtual display when
 * DISPLAY is empty or unset. CloseOnSignals lets SIGINT and SIGTERM end the interactive loop
 * through a flag that runEditor passes to runUntilClosed.
 */
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/settings.h"

#include "core/audiosession.h"
#include "core/hosterror.h"
#include "core/module.h"
#include "core/pendingfile.h"
#include "core/plugininstance.h"
#include "core/statefiles.h"

#include "editorhost.h"
#include "virtualdisplay.h"

#include <csignal>
#include <cstdlib>
#include <optional>

namespace vst3host::cli
{

namespace
{

// Inclusive bounds for --scale, checked in parseOptions.
constexpr double kMinScale = 0.25;
constexpr double kMaxScale = 8.0;

struct EditorOptions
{
    std::string bundle;
    std::optional<std::string> output; // none: --interactive
    double sampleRate = 48000;
    double scale = 1;
    std::vector<ParameterSetting> settings;
    std::optional<std::string> stateIn;
};

EditorOptions parseOptions(Arguments arguments)
{
    const ParsedArguments parsed =
        parseArguments(arguments, {"--set", "--rate", "--state", "--scale"}, {"--interactive"});
    EditorOptions options;
    if (parsed.flags.count("--interactive"))
    {
        // With --interactive only BUNDLE is given, otherwise BUNDLE and OUT.png, so output stays
        // empty exactly when the window is to be shown.
        if (parsed.positional.size() != 1)
            throw UsageError("expected BUNDLE with --interactive (it shows the editor instead of "
                             "writing a PNG)");
    }
    else if (parsed.positional.size() != 2)
        throw UsageError("expected BUNDLE OUT.png");
    options.bundle = parsed.positional[0];
    if (parsed.positional.size() == 2)
        options.output = parsed.positional[1];
    if (const std::string* rate = parsed.last("--rate"))
    {
        options.sampleRate = parseNumber(*rate, "--rate");
        if (options.sampleRate <= 0)
            throw UsageError("--rate: the sample rate must be above 0 Hz");
    }
    if (const std::string* scale = parsed.last("--scale"))
    {
        options.scale = parseNumber(*scale, "--scale");
        if (options.scale < kMinScale || options.scale > kMaxScale)
            throw UsageError("--scale: 0.25 to 8");
    }
    options.settings = parseSettings(parsed);
    if (const std::string* state = parsed.last("--state"))
        options.stateIn = *state;
    return options;
}

bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // An unset DISPLAY and an empty one both count as no display.
    return display && *display;
}

// SIGINT and SIGTERM close the interactive window, like its close button.
class CloseOnSignals
{
public:
    CloseOnSignals()
    {
        // Reset here so a signal caught while an earlier instance was active does not close this
        // window at once.
        interrupted = 0;
        previousInt = std::signal(SIGINT, onSignal);
        previousTerm = std::signal(SIGTERM, onSignal);
    }
    ~CloseOnSignals()
    {
        // Puts back whichever handlers were installed before, so signals act as they did before
        // the interactive window.
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
    }
    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

    // Static because the handler has no instance to reach, and a volatile std::sig_atomic_t
    // because that is the kind of object a signal handler may write.
    static inline volatile std::sig_atomic_t interrupted = 0;

private:
    static void onSignal(int) { interrupted = 1; }

    void (*previousInt)(int);
    void (*previousTerm)(int);
};

// The settings reach both sides as a host's would: the controller's parameters directly, the
// processor's as parameter changes with a block; setupProcessing sends the controller the
// sample rate.
std::unique_ptr<AudioSession> prepare(PluginInstance& plugin, const EditorOptions& options)
{
    if (options.stateIn)
        plugin.restoreComponentState(readStateFile(*options.stateIn),
                                     vst3host::quoted(*options.stateIn));
    const ResolvedSettings settings = resolveSettings(options.settings, plugin);
    // runEditor has already checked that a controller exists, so controller() is not null here.
    for (const auto& [tag, value] : settings)
        plugin.controller()->setParamNormalized(tag, value);
    AudioSetup setup;
    setup.sampleRate = options.sampleRate;
    auto session = std::make_unique<AudioSession>(plugin, setup);
    for (const auto& [tag, value] : settings)
        session->queueParameterChange(tag, value);
    // The editor command never processes a block, so the queued changes are delivered now rather
    // than with a first block.
    session->flushParameterChanges();
    return session;
}

int runEditor(Arguments arguments)
{
    const EditorOptions options = parseOptions(arguments);
    // Checked before the bundle is loaded: --interactive cannot show anything without a display,
    // while a PNG can still be made on a private one.
    if (!options.output && !hasDisplay())
        throw HostError("--interactive needs an X display: DISPLAY is not set");
    std::optional<PendingFile> output;
    // Opened before the plug-in loads; commit is reached only after a successful capture, so it is
    // skipped if anything on the way throws.
    if (options.output)
        output.emplace(*options.output);

    auto module = Module::load(options.bundle);
    auto plugin = PluginInstance::create(*module);
    if (!plugin->controller())
        throw HostError("the plug-in has no edit controller, so no editor");
    const auto session = prepare(*plugin, options);
    Steinberg::IPlugView* view =
        plugin->controller()->createView(Steinberg::Vst::ViewType::kEditor);
    if (!view)
        throw HostError("the plug-in has no editor");

    // Declared before the editor, so the editor is gone before its X server stops.
    std::optional<VirtualDisplay> display;
    EditorHost editor(view);
    if (!hasDisplay())
    {
        // The virtual display is sized to the editor at the chosen scale, and DISPLAY is pointed
        // at it so the window editor.open creates appears there.
        const Steinberg::ViewRect size = editor.getScaledSize(options.scale);
        display.emplace(size.getWidth(), size.getHeight());
        setenv("DISPLAY", display->getName().c_str(), 1);
    }
    // Set before the window appears, so that a signal never finds the window half served.
    std::optional<CloseOnSignals> closeOnSignals;
    if (!output)
        closeOnSignals.emplace();
    editor.open("vst3host editor: " + module->bundlePath().filename().string(), options.scale);
    if (!output)
    {
        // Returns when the window is closed or a signal sets interrupted.
        editor.runUntilClosed(CloseOnSignals::interrupted);
        return 0;
    }
    // An empty result from encodePNG is taken as failure, so no empty file is committed.
    const std::vector<char> png = editor.captureWhenDrawn().encodePNG();
    if (png.empty())
        throw HostError("the editor's picture could not be encoded as PNG");
    output->write(png);
    output->commit();
    return 0;
}

// A namespace-scope object, so the command is registered during static initialization, before main
// runs.
const CommandRegistration registration({
    "editor",
    "BUNDLE OUT.png [--set NAME_OR_TAG=VALUE]... [--state FILE] [--rate HZ] [--scale S]\n"
    "      or BUNDLE --interactive [--set ...] [--state FILE] [--rate HZ] [--scale S]",
    "opens the plug-in's editor in an X11 window as a DAW does and saves what it shows as PNG\n"
    "      (without DISPLAY on a private Xvfb), or shows it until the window is closed;\n"
    "      --rate is the processing rate the plug-in is told (default 48000)",
    runEditor,
});

} // namespace

} // namespace vst3host::cli
