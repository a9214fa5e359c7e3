#pragma once

#include <cstdio>
#include <cstdlib>

namespace Veldrane::Kelmora::Fuzzing
{

// A broken expectation ends the run the way a sanitizer report does, so libFuzzer keeps the
// input that broke it.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz expectation failed: %s\n", what);
    std::abort();
}

inline void expect(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

} // namespace Veldrane::Kelmora::Fuzzing
