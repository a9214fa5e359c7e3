#pragma once

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace RumbletBench
{

inline constexpr double kSampleRate = 48000.0;
inline constexpr float kKnob = 0.5f;  // every knob at mid travel, ours and the peer's
inline constexpr float kGain = 0.25f; // unity output

// A value the compiler cannot see through: the processor's arguments are not known constants
// either, so nothing (a multiply by a unity gain, a channel count) is folded away here. A
// volatile read, because this library's DoNotOptimize can hand back a wrong value under GCC.
template <typename T> T opaque(T value)
{
    volatile T hidden = value;
    return hidden;
}

// A stereo block's arguments as the processor passes them, unknown to the compiler.
struct BlockArguments
{
    double rate = opaque(kSampleRate);
    int channels = opaque(2);
    float knob = opaque(kKnob);
    float gain = opaque(kGain);
};

inline void blockSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(64)->Arg(512)->Arg(4096);
}

// Time per frame (or per call), so blocks of different sizes read alike in the table.
inline void reportPer(benchmark::State& state, const char* counter, double count)
{
    state.counters[counter] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

inline void reportPerFrame(benchmark::State& state, double frames)
{
    reportPer(state, "per_frame", frames);
}

// Uniform noise in [-1, 1): every implementation filters the same samples.
template <typename T> std::vector<T> noise(int frames, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<T> samples(static_cast<size_t>(frames));
    for (T& s : samples)
        s = T(dist(rng));
    return samples;
}

// A stereo block of noise with separate output buffers, as a host hands it over.
template <typename T> struct StereoBlock
{
    std::vector<T> left, right, outLeft, outRight;
    T* in[2];
    T* out[2];

    explicit StereoBlock(int frames)
        : left(noise<T>(frames, 1)), right(noise<T>(frames, 2)),
          outLeft(static_cast<size_t>(frames)),
          outRight(static_cast<size_t>(frames)), in{left.data(), right.data()}, out{outLeft.data(),
                                                                                    outRight.data()}
    {
    }
    StereoBlock(const StereoBlock&) = delete;
    StereoBlock& operator=(const StereoBlock&) = delete;
};

} // namespace RumbletBench
