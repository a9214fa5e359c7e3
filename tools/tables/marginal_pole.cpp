// Measures what the marginal pole of the Low 0, Mid 1 setting does in practice. There the
// single-precision design has a pole on z = -1 (or a hair off it) that a zero at -1 cancels
// in exact arithmetic; the rounding of every output sample still feeds it, and what it
// collects rings on at half the sample rate. The program runs uniform noise through that
// design and through the audio path, stops the input, lets everything else decay for a
// second and prints the level of the tone that remains after each listed duration of noise:
// the RMS over --runs runs with different noise (one by default).
#include "audioprocess.h"
#include "channelfilter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace Veldrane::Kelmora;

namespace
{

constexpr int kBlock = 512;
constexpr float kLow = 0.0f, kMid = 1.0f, kHigh = 0.5f, kGain = 0.25f;

// One channel of the tone stack, either as the audio path runs it or in the single-precision
// design alone (the plain form, which gives the audio path's output bit for bit there).
struct Channel
{
    Filter filter;
    bool singlePrecision;

    Channel(double rate, bool single) : singlePrecision(single)
    {
        filter.states.resize(1);
        filter.design(rate, kLow, kMid, kHigh);
    }

    void process(float* block, double rate)
    {
        if (singlePrecision)
            Detail::filterChannel(block, block, filter.coefficients, filter.states[0], kGain * 4.0f,
                                  kBlock);
        else
            processAudio<float>(&block, &block, filter, rate, 1, kBlock, kLow, kMid, kHigh, kGain);
    }
};

// Runs `frames` frames through `channel`, of noise from `source` or of silence.
void run(Channel& channel, double rate, long frames, std::mt19937* source)
{
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> block(kBlock);
    for (long done = 0; done < frames; done += kBlock)
    {
        for (float& s : block)
            s = source ? noise(*source) : 0.0f;
        channel.process(block.data(), rate);
    }
}

// The amplitude of the (-1)^n component of a second of the channel's output on silence,
// after a second for everything else to decay.
double ringing(Channel channel, double rate)
{
    run(channel, rate, long(rate), nullptr);
    std::vector<float> block(kBlock);
    double sum = 0;
    long n = 0;
    for (; n < long(rate); n += kBlock)
    {
        std::fill(block.begin(), block.end(), 0.0f);
        channel.process(block.data(), rate);
        for (int i = 0; i < kBlock; ++i)
            sum += (i % 2 == 0 ? 1 : -1) * double(block[size_t(i)]);
    }
    return std::fabs(sum) / double(n);
}

double decibels(double power)
{
    return 10 * std::log10(power);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 1, first = 2; // the first duration's argument
    if (argc >= 4 && std::strcmp(argv[2], "--runs") == 0)
    {
        runs = std::atoi(argv[3]);
        first = 4;
    }
    if (argc <= first || runs < 1)
    {
        std::fprintf(stderr, "usage: marginal-pole RATE [--runs N] MINUTES...\n");
        return 2;
    }
    const double rate = std::atof(argv[1]);
    std::vector<double> minutes;
    for (int a = first; a < argc; ++a)
        minutes.push_back(std::atof(argv[a]));
    std::vector<double> singlePower(minutes.size()), audioPathPower(minutes.size());
    for (int r = 0; r < runs; ++r)
    {
        Channel single(rate, true), audioPath(rate, false);
        std::mt19937 singleNoise(unsigned(r + 1)), audioPathNoise(unsigned(r + 1));
        double minutesDone = 0;
        for (size_t m = 0; m < minutes.size(); ++m)
        {
            const long frames = long((minutes[m] - minutesDone) * 60 * rate);
            run(single, rate, frames, &singleNoise);
            run(audioPath, rate, frames, &audioPathNoise);
            minutesDone = minutes[m];
            singlePower[m] += std::pow(ringing(single, rate), 2) / runs;
            audioPathPower[m] += std::pow(ringing(audioPath, rate), 2) / runs;
        }
    }
    std::printf("Low 0, Mid 1, High 0.5 at %.0f Hz, uniform noise in [-1, 1), unity gain, %d "
                "run(s)\n",
                rate, runs);
    std::printf("tone at half the rate after the input stops, dBFS\n");
    std::printf("%10s  %18s  %18s\n", "minutes", "single precision", "audio path");
    for (size_t m = 0; m < minutes.size(); ++m)
        std::printf("%10.2f  %18.1f  %18.1f\n", minutes[m], decibels(singlePower[m]),
                    decibels(audioPathPower[m]));
    return 0;
}
