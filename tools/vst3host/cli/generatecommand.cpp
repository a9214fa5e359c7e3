/*
 * Implements "generate", which writes the same test signal on every run: a five-note chord of
 * harmonic tones over light noise, faded in and out. The chord sample depends only on time. Noise
 * draws a fresh value for each channel of each frame, so channels differ only in their noise.
 * Frames go to AudioFileWriter one at a time, and the PendingFile is committed only after the
 * writer finishes.
 */
#include "cli/arguments.h"
#include "cli/command.h"

#include "core/audiofile.h"
#include "core/pendingfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace vst3host::cli
{

namespace
{

// A low open chord (A2, E3, A3, C#4, E4) of bright sawtooth-like tones over a little noise:
// enough bass, mids and treble that each tone control audibly changes it.
constexpr double kChordHz[] = {110.0, 164.81, 220.0, 277.18, 329.63};
// Harmonic k has amplitude 1/k; the top one of the highest note, 329.63 × 12 ≈ 3956 Hz, stays
// below the 4000 Hz Nyquist limit of the lowest allowed rate of 8000 Hz.
constexpr int kHarmonics = 12;

double chordSample(double t)
{
    double sum = 0;
    for (double frequency : kChordHz)
        for (int k = 1; k <= kHarmonics; ++k)
            sum += std::sin(2 * std::numbers::pi * frequency * k * t) / k;
    return sum;
}

// A fixed linear congruential sequence, so every run writes the same file.
class Noise
{
public:
    double next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits over 2^53 give a value in [0, 1), which is then mapped to [-1, 1).
        return double(state >> 11) / double(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
};

int runGenerate(Arguments arguments)
{
    const ParsedArguments parsed =
        parseArguments(arguments, {"--seconds", "--rate", "--channels"}, {});
    if (parsed.positional.size() != 1)
        throw UsageError("expected OUT");
    const double seconds =
        parsed.last("--seconds") ? parseNumber(*parsed.last("--seconds"), "--seconds") : 4.0;
    // Each option uses the last value given, or its default when absent: 4 seconds, 44100 Hz, 2
    // channels.
    const int rate = parsed.last("--rate") ? parseInteger(*parsed.last("--rate"), "--rate") : 44100;
    const int channels =
        parsed.last("--channels") ? parseInteger(*parsed.last("--channels"), "--channels") : 2;
    if (seconds <= 0 || seconds > 3600)
        throw UsageError("--seconds: 0 to 3600");
    if (rate < 8000 || rate > 768000)
        throw UsageError("--rate: 8000 to 768000 Hz");
    if (channels < 1 || channels > 8)
        throw UsageError("--channels: 1 to 8");

    PendingFile output(parsed.positional[0]);
    AudioFileWriter writer(output, channels, rate);
    // The frame count is truncated: 4 s at 44100 Hz gives 176400 frames.
    const auto frames = static_cast<std::int64_t>(seconds * rate);
    const double fade = 0.01 * rate; // no clicks at either end
    Noise noise;
    std::vector<float> frame(static_cast<size_t>(channels));
    for (std::int64_t i = 0; i < frames; ++i)
    {
        // The envelope is the smallest of 1, a rising ramp and a falling ramp; at 44100 Hz the
        // fade is 441 frames, and both the first and last frame are 0.
        const double envelope = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
        // Each note's harmonics sum to at most about 3.10, so the five notes reach about 15.5; at
        // 0.06 that is 0.93, and adding 0.02 of noise keeps every sample below about 0.95.
        const double tone = 0.06 * chordSample(double(i) / rate);
        for (int ch = 0; ch < channels; ++ch)
            frame[size_t(ch)] = float(envelope * (tone + 0.02 * noise.next()));
        writer.write(frame.data(), 1);
    }
    writer.finish();
    // The commit comes after finish, once the writer has written everything to the pending file.
    output.commit();
    return 0;
}

const CommandRegistration registration({
    "generate",
    "OUT [--seconds S] [--rate HZ] [--channels N]",
    "writes a demo signal (a low chord over light noise) as a 32-bit float WAV",
    runGenerate,
});

} // namespace

} // namespace vst3host::cli
