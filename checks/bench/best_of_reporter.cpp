/*
 * Keeps, for each benchmark's name and arguments, the successful iteration run with the least time
 * per iteration. On Finalize it prints the kept runs in registration order as one console table.
 * Runs measured in another time type are compared by wall time, the rest by CPU time. counter and
 * secondsPerIteration afterwards look up the kept run by the same key.
 */
#include "best_of_reporter.h"

#include <algorithm>
#include <tuple>

namespace RumbletBench
{

namespace
{

using Run = benchmark::BenchmarkReporter::Run;

double cpuPerIteration(const Run& run)
{
    return run.cpu_accumulated_time / double(run.iterations);
}

// Benchmarks that wait on other processes or the system are judged by their wall time.
double measuredPerIteration(const Run& run)
{
    // An empty time_type means CPU time is the measure; a benchmark that set another time type is
    // compared by its real accumulated time.
    const double total =
        run.run_name.time_type.empty() ? run.cpu_accumulated_time : run.real_accumulated_time;
    return total / double(run.iterations);
}

// Name and arguments only, without the options (real time, iterations...) the table shows.
std::string key(const Run& run)
{
    const benchmark::BenchmarkName& name = run.run_name;
    // Function name "filter/baseline<float>" with args "512" gives "filter/baseline<float>/512",
    // so repetitions of one size share a key while each size keeps its own.
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

} // namespace

void BestOfReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs)
    {
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        auto found = best_.find(key(run));
        if (found == best_.end())
            best_.emplace(key(run), run);
        else if (measuredPerIteration(run) < measuredPerIteration(found->second))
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
    // The map orders by key string; sorting by family and instance index restores registration
    // order.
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
    // Always CPU time, even for a run that was kept because of its wall time.
    return cpuPerIteration(run->second);
}

} // namespace RumbletBench
