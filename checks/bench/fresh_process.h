#pragma once

#include <string_view>

namespace RumbletBench
{

// Some figures need a process that has done nothing yet. The program runs itself again with
// this flag as its only argument, and the registered probe, not the benchmarks, runs there.
inline constexpr std::string_view kFreshProcessFlag = "--fresh-process-probe";

using FreshProcessProbe = int (*)();

inline FreshProcessProbe& freshProcessProbe()
{
    static FreshProcessProbe probe = nullptr;
    return probe;
}

} // namespace RumbletBench
