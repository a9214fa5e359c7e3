// The host side: loading the bundle to the first processed block, and the resident memory one
// loaded instance adds. Needs the bundle and the host library.
#if defined(RUMBLET_BENCH_HAS_HOST) && defined(RUMBLET_BENCH_BUNDLE)

#include "bench_support.h"
#include "fresh_process.h"
#include "resident_memory.h"

#include "core/audiosession.h"
#include "core/module.h"
#include "core/plugininstance.h"

#if defined(RUMBLET_BENCH_HAS_HOST_WINDOW)
#include "hostwindow.h"
#include "plugframe.h"
#include "runloop.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#endif

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using namespace RumbletBench;

namespace
{

constexpr int kFirstBlock = 512;
// The content scale the fresh process opens the editor at.
constexpr const char* kEditorScaleVariable = "RUMBLET_BENCH_EDITOR_SCALE";

std::filesystem::path bundle()
{
    // The module sits in <bundle>/Contents/<arch>-linux/.
    return std::filesystem::path(RUMBLET_BENCH_BUNDLE).parent_path().parent_path().parent_path();
}

// What a host holds once the first block is through; members go in reverse order.
struct Loaded
{
    std::unique_ptr<vst3host::Module> module;
    std::unique_ptr<vst3host::PluginInstance> plugin;
    std::unique_ptr<vst3host::AudioSession> session;

    Loaded(const std::filesystem::path& path, StereoBlock<float>& block)
        : module(vst3host::Module::load(path)), plugin(vst3host::PluginInstance::create(*module)),
          session(std::make_unique<vst3host::AudioSession>(
              *plugin, vst3host::AudioSetup{2, kSampleRate, kFirstBlock}))
    {
        session->process(block.in, block.out, kFirstBlock);
    }
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Load, create, set up, activate and process one block, again and again in this process.
void loadToFirstBlock(benchmark::State& state)
{
    StereoBlock<float> block(kFirstBlock);
    const auto path = bundle();
    double seconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<Loaded> loaded;
        try
        {
            loaded = std::make_unique<Loaded>(path, block);
        }
        catch (const std::exception& error)
        {
            state.SkipWithError(error.what());
            break;
        }
        seconds += secondsSince(start);
        benchmark::DoNotOptimize(block.out[0]);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    state.counters["first_block_s"] =
        benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
}

// A fresh process loads the bundle once: the first load's time and the pages it adds, then the
// pages with the editor open (negative when that cannot be measured).
struct FirstLoad
{
    double seconds = 0;
    double editorClosedKiB = 0;
    double editorOpenKiB = -1;
};

#if defined(RUMBLET_BENCH_HAS_HOST_WINDOW)
// Opens the editor at `scale` in a host window on the X server of $DISPLAY and lets it paint.
double residentWithEditorOpen(vst3host::PluginInstance& plugin, double before, double scale)
{
    using namespace Steinberg;
    Vst::IEditController* controller = plugin.controller();
    if (!controller)
        return -1;
    IPtr<IPlugView> view = owned(controller->createView(Vst::ViewType::kEditor));
    if (!view)
        return -1;
    if (scale != 1.)
    {
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
        if (!scaling || scaling->setContentScaleFactor(float(scale)) != kResultTrue)
            return -1;
    }
    ViewRect size;
    if (view->getSize(&size) != kResultOk)
        return -1;
    const auto window = vst3host::HostWindow::create(size.getWidth(), size.getHeight(), "bench");
    if (!window)
        return -1;
    auto runLoop = owned(new vst3host::RunLoop);
    auto frame = owned(new vst3host::PlugFrame(runLoop, window.get()));
    view->setFrame(frame);
    void* parent = reinterpret_cast<void*>(uintptr_t{window->getWindowID()});
    if (view->attached(parent, kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return -1;
    // Painted once the window shows more than one colour.
    const bool shown = runLoop->runUntil(
        [&]
        {
            window->sync();
            const auto capture = window->capture();
            return std::adjacent_find(capture.pixels.begin(), capture.pixels.end(),
                                      std::not_equal_to<>()) != capture.pixels.end();
        },
        2000);
    return shown ? residentKiB() - before : -1;
}
#endif

// Runs in the fresh process: writes one FirstLoad to standard output, or nothing on failure.
int measureFirstLoad()
{
    StereoBlock<float> block(kFirstBlock);
    const auto path = bundle();
    const double before = residentKiB();
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<Loaded> loaded;
    try
    {
        loaded = std::make_unique<Loaded>(path, block);
    }
    catch (const std::exception&)
    {
        _exit(1);
    }
    FirstLoad result{secondsSince(start), residentKiB() - before};
#if defined(RUMBLET_BENCH_HAS_HOST_WINDOW)
    const char* scale = std::getenv(kEditorScaleVariable);
    result.editorOpenKiB = residentWithEditorOpen(*loaded->plugin, before,
                                                  scale ? std::atof(scale) : 1.);
#endif
    const bool written = write(STDOUT_FILENO, &result, sizeof result) == sizeof result;
    // Nothing is torn down: the process ends here without running a destructor.
    _exit(written ? 0 : 1);
}

const bool probeRegistered = (freshProcessProbe() = measureFirstLoad, true);

std::optional<FirstLoad> firstLoadInFreshProcess(double editorScale)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0)
    {
        setenv(kEditorScaleVariable, std::to_string(editorScale).c_str(), 1);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string flag(kFreshProcessFlag);
        execl("/proc/self/exe", "rumblet-bench", flag.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    FirstLoad result;
    const bool complete = read(fds[0], &result, sizeof result) == sizeof result;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return complete ? std::optional(result) : std::nullopt;
}

void firstLoadWithEditorAt(benchmark::State& state, double editorScale)
{
    FirstLoad sum{0, 0, 0};
    bool editorMeasured = true;
    for (auto _ : state)
    {
        const std::optional<FirstLoad> measured = firstLoadInFreshProcess(editorScale);
        if (!measured)
        {
            state.SkipWithError("the bundle did not load in a fresh process");
            break;
        }
        const FirstLoad& one = *measured;
        sum.seconds += one.seconds;
        sum.editorClosedKiB += one.editorClosedKiB;
        sum.editorOpenKiB += one.editorOpenKiB;
        editorMeasured = editorMeasured && one.editorOpenKiB >= 0;
    }
    using benchmark::Counter;
    state.counters["first_block_s"] = Counter(sum.seconds, Counter::kAvgIterations);
    state.counters["editor_closed_kib"] = Counter(sum.editorClosedKiB, Counter::kAvgIterations);
    if (editorMeasured)
        state.counters["editor_open_kib"] = Counter(sum.editorOpenKiB, Counter::kAvgIterations);
}

void firstLoad(benchmark::State& state)
{
    firstLoadWithEditorAt(state, 1.);
}

// An editor at 2x draws the 2x film strips.
void firstLoadWithEditorAt2x(benchmark::State& state)
{
    firstLoadWithEditorAt(state, 2.);
}

} // namespace

BENCHMARK(loadToFirstBlock)->Name("host/load_to_first_block")->UseRealTime();
// Each child waits for its editor to paint, so a few suffice.
BENCHMARK(firstLoad)->Name("host/first_load_in_fresh_process")->UseRealTime()->Iterations(2);
BENCHMARK(firstLoadWithEditorAt2x)
    ->Name("host/first_load_in_fresh_process_editor_at_2x")
    ->UseRealTime()
    ->Iterations(2);

#endif
