// The host side: loading the bundle to the first processed block, and the resident memory one
// loaded instance adds. Needs the bundle and the host library.
#if defined(RUMBLET_BENCH_HAS_HOST) && defined(RUMBLET_BENCH_BUNDLE)

#include "bench_support.h"
#include "resident_memory.h"

#include "core/audiosession.h"
#include "core/module.h"
#include "core/plugininstance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace RumbletBench;

namespace
{

constexpr int kFirstBlock = 512;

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
        auto loaded = std::make_unique<Loaded>(path, block);
        seconds += secondsSince(start);
        benchmark::DoNotOptimize(block.out[0]);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    state.counters["first_block_s"] =
        benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
}

// A fresh child process loads the bundle once: the first load's time and the pages it adds.
struct FirstLoad
{
    double seconds = 0;
    double editorClosedKiB = 0;
};

FirstLoad firstLoadInChild()
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        StereoBlock<float> block(kFirstBlock);
        const auto path = bundle();
        const double before = residentKiB();
        const auto start = std::chrono::steady_clock::now();
        Loaded loaded(path, block);
        FirstLoad result{secondsSince(start), residentKiB() - before};
        const bool written = write(fds[1], &result, sizeof result) == sizeof result;
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    FirstLoad result;
    if (read(fds[0], &result, sizeof result) != sizeof result)
        result = {};
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return result;
}

void firstLoad(benchmark::State& state)
{
    FirstLoad sum;
    for (auto _ : state)
    {
        const FirstLoad one = firstLoadInChild();
        sum.seconds += one.seconds;
        sum.editorClosedKiB += one.editorClosedKiB;
    }
    using benchmark::Counter;
    state.counters["first_block_s"] = Counter(sum.seconds, Counter::kAvgIterations);
    state.counters["editor_closed_kib"] = Counter(sum.editorClosedKiB, Counter::kAvgIterations);
}

} // namespace

BENCHMARK(loadToFirstBlock)->Name("host/load_to_first_block")->UseRealTime();
BENCHMARK(firstLoad)->Name("host/first_load_in_fresh_process")->UseRealTime();

#endif
