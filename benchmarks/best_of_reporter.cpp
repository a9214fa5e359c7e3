/*
 * Collects the benchmark library's runs and keeps, for each benchmark name, the successful
 * iteration run with the lowest CPU time per iteration. When Finalize is called, it prints only
 * those kept runs through the console reporter. ReportRuns must have seen every run before
 * Finalize. counter and secondsPerIteration read the same map afterwards and return nothing for a
 * name that never reported a successful run.
 */
#include "best_of_reporter.h"

#include <algorithm>
#include <tuple>

namespace RumbletBench
{

namespace
{

double cpuPerIteration(const benchmark::BenchmarkReporter::Run& run)
{
    // Total CPU time over the run's iteration count: 0.6 s over 300 iterations gives 0.002 s.
    return run.cpu_accumulated_time / double(run.iterations);
}

} // namespace

void BestOfReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs)
    {
        // Aggregate rows such as mean or median, and failed runs, are never candidates for the
        // best.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        const std::string name = run.benchmark_name();
        auto found = best_.find(name);
        // A tie keeps the earlier run, since only a strictly smaller time replaces it.
        if (found == best_.end())
            best_.emplace(name, run);
        else if (cpuPerIteration(run) < cpuPerIteration(found->second))
        {
            found->second = run;
        }
    }
}

// In the order of registration, whatever order the interleaved repetitions ran in.
void BestOfReporter::Finalize()
{
    std::vector<const Run*> runs;
    for (const auto& entry : best_)
        runs.push_back(&entry.second);
    std::sort(runs.begin(), runs.end(),
              [](const Run* a, const Run* b)
              {
                  return std::tie(a->family_index, a->per_family_instance_index) <
                         std::tie(b->family_index, b->per_family_instance_index);
              });
    for (const Run* run : runs)
        ConsoleReporter::ReportRuns({*run});
    ConsoleReporter::Finalize();
}

std::optional<double> BestOfReporter::counter(const std::string& name,
                                              const std::string& counter) const
{
    const auto run = best_.find(name);
    if (run == best_.end())
        return std::nullopt;
    const auto value = run->second.counters.find(counter);
    if (value == run->second.counters.end())
        return std::nullopt;
    return value->second.value;
}

std::optional<double> BestOfReporter::secondsPerIteration(const std::string& name) const
{
    const auto run = best_.find(name);
    if (run == best_.end())
        return std::nullopt;
    return cpuPerIteration(run->second);
}

} // namespace RumbletBench
