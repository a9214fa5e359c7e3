#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace Veldrane::Kelmora::Harness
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

// With RUMBLET_FUZZ_TRACE set, what the fuzzer does, one line per step: replaying a failing input
// this way shows the calls that led to the failure.
inline void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void trace(const char* format, ...)
{
    static const bool enabled = std::getenv("RUMBLET_FUZZ_TRACE") != nullptr;
    if (!enabled)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}

} // namespace Veldrane::Kelmora::Harness
