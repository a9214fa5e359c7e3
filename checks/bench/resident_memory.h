#pragma once

#include <unistd.h>

#include <fstream>

namespace RumbletBench
{

// This process's resident set, in KiB, from /proc/self/statm (sizes in pages).
inline double residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

} // namespace RumbletBench
