#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RumbletBench
{

// Keeps the fastest repetition of every benchmark (the one least disturbed by other load on
// the machine) and prints those as one table once all have run.
class BestOfReporter : public benchmark::ConsoleReporter
{
public:
    BestOfReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // The named counter of the fastest repetition, if the benchmark ran and has it.
    std::optional<double> counter(const std::string& name, const std::string& counter) const;
    // CPU seconds per iteration of the fastest repetition.
    std::optional<double> secondsPerIteration(const std::string& name) const;

private:
    std::map<std::string, Run> best_;
};

} // namespace RumbletBench
