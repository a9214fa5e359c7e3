/*
 * Implements the "editor" sub-command, which loads a plug-in bundle, starts a session at the
 * requested starting point and opens the controller's editor view in an X11 window. It then either
 * saves a PNG of the window or keeps the window shown until it is closed. parseOptions checks the
 * whole command line before anything loads. runEditor then starts the session, flushes its
 * parameter changes and only afterwards creates the view. When DISPLAY is unset it runs the editor
 * on a private VirtualDisplay sized to the scaled editor, and when writing a PNG it replays the
 * clicks before capturing.
 */
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/filesinuse.h"
#include "cli/processingrate.h"
#include "cli/startingpoint.h"

#include "core/audiosession.h"
#include "core/hosterror.h"
#include "core/module.h"
#include "core/pendingfile.h"
#include "core/plugininstance.h"
#include "core/uidescriptions.h"

#include "editorhost.h"
#include "virtualdisplay.h"

#include <csignal>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vst3host::cli
{

namespace
{

constexpr double kMinScale = 0.25;
constexpr double kMaxScale = 8.0;
constexpr double kDefaultProcessingRate = 48000;

struct EditorOptions
{
    std::string bundle;
    // Having no output path is what selects interactive mode in runEditor.
    std::optional<std::string> output; // none: --interactive
    StartingPoint start;
    double scale = 1;
    std::vector<std::pair<int, int>> clicks; // in editor pixels, before the capture
};

EditorOptions parseOptions(Arguments arguments)
{
    std::set<std::string> valueOptions = startingPointOptions();
    valueOptions.insert("--scale");
    valueOptions.insert("--click");
    const ParsedArguments parsed = parseArguments(arguments, valueOptions, {"--interactive"});
    EditorOptions options;
    // Interactive mode takes exactly one positional argument and picture mode exactly two, so
    // passing an OUT.png together with --interactive is refused.
    if (parsed.flags.count("--interactive"))
    {
        if (parsed.positional.size() != 1)
            throw UsageError("expected BUNDLE with --interactive (it shows the editor instead of "
                             "writing a PNG)");
    }
    else if (parsed.positional.size() != 2)
        throw UsageError("expected BUNDLE OUT.png");
    options.bundle = parsed.positional[0];
    if (parsed.positional.size() == 2)
        options.output = parsed.positional[1];
    options.start = parseStartingPoint(parsed);
    if (const std::string* scale = parsed.last("--scale"))
    {
        options.scale = parseNumber(*scale, "--scale");
        // Values outside the range 0.25 to 8 are refused; the last --scale given is the one
        // checked.
        if (options.scale < kMinScale || options.scale > kMaxScale)
            throw UsageError("--scale: 0.25 to 8");
    }
    for (const std::string& click : parsed.all("--click"))
    {
        // The split is at the first comma, so "10,20,30" fails when "20,30" is parsed as a whole
        // number.
        const size_t comma = click.find(',');
        if (comma == std::string::npos)
            throw UsageError("--click " + click + ": expected X,Y");
        options.clicks.emplace_back(parseInteger(click.substr(0, comma), "--click"),
                                    parseInteger(click.substr(comma + 1), "--click"));
    }
    // Only picture mode writes a file, so only then is OUT.png checked against the starting
    // point's input files.
    if (options.output)
        refuseOverwritingInputs(options.start.inputFiles(), {{"OUT.png", *options.output}});
    return options;
}

// A click that would land beside the editor would test nothing: refused as wrong usage, before
// any click reaches the editor.
void refuseClicksOutside(const std::vector<std::pair<int, int>>& clicks,
                         const Steinberg::ViewRect& size)
{
    for (const auto& [x, y] : clicks)
        if (x < 0 || y < 0 || x >= size.getWidth() || y >= size.getHeight())
            throw UsageError("--click " + std::to_string(x) + "," + std::to_string(y) +
                             ": outside the editor, which is " + std::to_string(size.getWidth()) +
                             "x" + std::to_string(size.getHeight()) + " (0,0 to " +
                             std::to_string(size.getWidth() - 1) + "," +
                             std::to_string(size.getHeight() - 1) + ")");
}

bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as no display.
    return display && *display;
}

// SIGINT and SIGTERM close the interactive window, like its close button.
class CloseOnSignals
{
public:
    CloseOnSignals()
    {
        // Resetting the flag here keeps a signal caught by an earlier instance from closing the
        // new window at once.
        interrupted = 0;
        previousInt = std::signal(SIGINT, onSignal);
        previousTerm = std::signal(SIGTERM, onSignal);
    }
    ~CloseOnSignals()
    {
        std::signal(SIGINT, previousInt);
        std::signal(SIGTERM, previousTerm);
    }
    CloseOnSignals(const CloseOnSignals&) = delete;
    CloseOnSignals& operator=(const CloseOnSignals&) = delete;

    // The flag is a volatile sig_atomic_t, the type a signal handler may write; runUntilClosed
    // reads it to know when to stop.
    static inline volatile std::sig_atomic_t interrupted = 0;

private:
    static void onSignal(int) { interrupted = 1; }

    void (*previousInt)(int);
    void (*previousTerm)(int);
};

// An editor that refuses to attach, or to take a size, says nothing of why; its UI description
// is the usual reason, and the host can read that itself.
void openExplained(EditorHost& editor, const Module& module, double scale)
{
    try
    {
        editor.open("vst3host editor: " + module.bundlePath().filename().string(), scale);
    }
    catch (const EditorRefused& refused)
    {
        // The UI description problem is appended only when one is found; otherwise the original
        // EditorRefused is rethrown unchanged.
        if (const auto problem = findUiDescriptionProblem(module.bundlePath()))
            throw HostError(refused.what() + (": " + *problem));
        throw;
    }
}

int runEditor(Arguments arguments)
{
    const EditorOptions options = parseOptions(arguments);
    // Checked before anything is loaded: without DISPLAY, interactive mode has no window to show.
    if (!options.output && !hasDisplay())
        throw HostError("--interactive needs an X display: DISPLAY is not set");
    std::optional<PendingFile> output;
    if (options.output)
        output.emplace(*options.output);

    auto module = Module::load(options.bundle);
    auto plugin = PluginInstance::create(*module);
    if (!plugin->controller())
        throw HostError("the plug-in has no edit controller, so no editor");
    AudioSetup setup;
    // Without --rate the plug-in is told 48000 Hz.
    setup.sampleRate = options.start.sampleRate.value_or(kDefaultProcessingRate);
    const auto session = startSession(*plugin, options.start, setup);
    session->flushParameterChanges();
    Steinberg::IPlugView* view =
        plugin->controller()->createView(Steinberg::Vst::ViewType::kEditor);
    if (!view)
        throw HostError("the plug-in has no editor");

    // Declared before the editor, so the editor is gone before its X server stops.
    std::optional<VirtualDisplay> display;
    EditorHost editor(view);
    // Because interactive mode without DISPLAY has already thrown, this branch runs only when
    // writing a PNG; setting DISPLAY points the editor's X connection at the private server.
    if (!hasDisplay())
    {
        const Steinberg::ViewRect size = editor.getScaledSize(options.scale);
        display.emplace(size.getWidth(), size.getHeight());
        setenv("DISPLAY", display->getName().c_str(), 1);
    }
    // Set before the window appears, so that a signal never finds the window half served.
    std::optional<CloseOnSignals> closeOnSignals;
    if (!output)
        closeOnSignals.emplace();
    openExplained(editor, *module, options.scale);
    if (!output)
    {
        // This returns once the window is closed or a signal sets the flag.
        editor.runUntilClosed(CloseOnSignals::interrupted);
        return 0;
    }
    // The clicks are checked against the view's size after opening, which is the size at the
    // chosen scale, and all of them are checked before any is sent.
    refuseClicksOutside(options.clicks, editor.getViewSize());
    for (const auto& [x, y] : options.clicks)
        editor.click(x, y);
    const std::vector<char> png = editor.captureWhenDrawn().encodePNG();
    if (png.empty())
        throw HostError("the editor's picture could not be encoded as PNG");
    output->write(png);
    // The output is committed only after the whole PNG is written; an exception thrown earlier
    // leaves commit uncalled.
    output->commit();
    return 0;
}

const std::string kUsage = "BUNDLE OUT.png " + std::string(kStartingPointUsage) +
                           " [--scale S] [--click X,Y]...\n"
                           "      or BUNDLE --interactive " +
                           std::string(kStartingPointUsage) + " [--scale S]";
const std::string kSummary =
    "opens the plug-in's editor in an X11 window as a DAW does and saves what it shows as PNG\n"
    "      (without DISPLAY on a private Xvfb), or shows it until the window is closed;\n"
    "      --rate (" +
    processingRateRange() + ") is the processing rate the plug-in is told (default " +
    std::to_string(int(kDefaultProcessingRate)) +
    ");\n"
    "      --click X,Y clicks the editor there (pixels from its top-left) before the picture";

// The editor command registers itself during static initialisation, before main looks it up.
const CommandRegistration registration({"editor", kUsage, kSummary, runEditor});

} // namespace

} // namespace vst3host::cli
