#pragma once

namespace Veldrane::Kelmora
{

// The rates the filter is checked at (its stability table, the glide's motion table, the host
// tool's --rate): from telephone rate to eight times 96 kHz. Outside them the plug-in refuses
// the rate and passes its input through unfiltered.
inline constexpr double kLowestSampleRate = 8000;
inline constexpr double kHighestSampleRate = 768000;

// The standard rates within that range, for the tables and checks that visit them all.
inline constexpr double kStandardRates[] = {8000,   11025,  16000,  22050,  32000,
                                            44100,  48000,  88200,  96000,  176400,
                                            192000, 352800, 384000, 705600, 768000};

// Finite, positive and within the checked range; NaN fails every comparison.
inline bool sampleRateAccepted(double rate)
{
    return rate >= kLowestSampleRate && rate <= kHighestSampleRate;
}

} // namespace Veldrane::Kelmora
