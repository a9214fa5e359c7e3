#include "best_of_reporter.h"
#include "fresh_process.h"
#include "ratios.h"

#include <iostream>
#include <string>
#include <vector>

// Every benchmark runs in this one program and one run, its repetitions interleaved at random
// with all the others so that background load on the machine spreads evenly; the ratios are
// then taken between figures of that same run.
int main(int argc, char** argv)
{
    if (argc == 2 && argv[1] == RumbletBench::kFreshProcessFlag)
        return RumbletBench::freshProcessProbe() ? RumbletBench::freshProcessProbe()() : 1;

    std::vector<std::string> defaults = {"--benchmark_repetitions=15",
                                         "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.05"};
    std::vector<char*> args = {argv[0]};
    for (std::string& flag : defaults)
        args.push_back(flag.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    RumbletBench::BestOfReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout << '\n';
    RumbletBench::printRatios(reporter, std::cout);
    return 0;
}
