// Prints, for each voicing, each standard sample rate and a grid of knob settings, how many
// settings run the precise design and the radius of the outermost pole of the design that runs,
// beside the same figures for the single-precision design alone; then, one line per voicing, the
// worst of the design that runs over every rate. --voicing I keeps to one voicing; --response
// Circuit surveys the matched design instead of Classic. With --scan FROM TO STEP it prints,
// for rates from FROM to TO Hz, how many grid settings make the single-precision design unstable.
#include "filter.h"
#include "knob_grid.h"
#include "poles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Veldrane::Kelmora;
using Harness::Extended;
using Harness::forEachSetting;
using Harness::Knobs;
using Harness::kStandardRates;
using Harness::outermostPole;

namespace
{

struct Survey
{
    Extended outermost = -1; // radius - 1 of the outermost pole over the grid
    Knobs worst{};
    int unstable = 0;
    double rate = 0; // where the outermost pole lies, when surveyed over rates

    void add(Extended pole, Knobs knobs)
    {
        if (pole >= 0)
            ++unstable;
        if (pole > outermost)
        {
            outermost = pole;
            worst = knobs;
        }
    }
};

void printSurvey(const Survey& s)
{
    std::printf("  %.12Lf  %+.3Le  %6d  %.2f/%.2f/%.2f", 1 + s.outermost, s.outermost, s.unstable,
                s.worst.low, s.worst.mid, s.worst.high);
}

// The table of one voicing; answers the survey of the design that runs over every rate.
Survey printTable(int steps, const Voicing& voicing, Response response)
{
    std::printf("voicing: %s, response: %s\n", voicing.name,
                listEntryName(Param::Response, int32_t(response)));
    std::printf("single-precision limit: %.0f Hz\n\n", voicing.maxSinglePrecisionRate);
    std::printf("%8s  %7s  %-50s |  %s\n", "", "", "the design that runs",
                "the single-precision design alone");
    std::printf("%8s  %7s  %-14s  %-10s  %6s  %-14s |  %-14s  %-10s  %6s  %s\n", "rate", "precise",
                "largest radius", "radius-1", "unstab", "at L/M/H", "largest radius", "radius-1",
                "unstab", "at L/M/H");
    Survey overall;
    for (double rate : kStandardRates)
    {
        Survey running, single;
        int precise = 0; // settings that run the precise design
        forEachSetting(steps,
                       [&](Knobs k)
                       {
                           Filter filter;
                           filter.design(rate, k.low, k.mid, k.high, voicing, response);
                           precise += filter.runsPrecise();
                           running.add(outermostPole(filter), k);
                           single.add(outermostPole(filter.coefficients), k);
                       });
        std::printf("%8.0f  %7d", rate, precise);
        printSurvey(running);
        std::printf(" |");
        printSurvey(single);
        std::printf("\n");
        overall.unstable += running.unstable;
        if (running.outermost > overall.outermost)
        {
            overall.outermost = running.outermost;
            overall.worst = running.worst;
            overall.rate = rate;
        }
    }
    std::printf("\n");
    return overall;
}

void printTables(int steps, int first, int last, Response response)
{
    std::printf("grid: %d steps per knob (%.4f), %d settings per rate\n\n", steps, 1.0 / steps,
                (steps + 1) * (steps + 1) * (steps + 1));
    Survey worst[kVoicingCount];
    for (int v = first; v <= last; ++v)
        worst[v] = printTable(steps, kVoicings[size_t(v)], response);
    std::printf("the design that runs (%s), worst over every standard rate\n",
                listEntryName(Param::Response, int32_t(response)));
    std::printf("%2s  %-28s  %8s  %-14s  %-10s  %6s  %8s  %s\n", "#", "voicing", "limit",
                "largest radius", "radius-1", "unstab", "at rate", "at L/M/H");
    for (int v = first; v <= last; ++v)
    {
        const Voicing& voicing = kVoicings[size_t(v)];
        std::printf("%2d  %-28s  %8.0f", v, voicing.name, voicing.maxSinglePrecisionRate);
        printSurvey(worst[v]);
        std::printf("  (%.0f Hz)\n", worst[v].rate);
    }
}

void scan(double from, double to, double step, int steps, const Voicing& voicing,
          Response response)
{
    std::printf("%10s  %8s  %s\n", "rate", "unstable", "largest radius-1 (single precision)");
    for (double rate = from; rate <= to; rate += step)
    {
        Survey single;
        forEachSetting(steps,
                       [&](Knobs k)
                       {
                           Filter::FilterCoefficients c;
                           designToneStack(c, rate, k.low, k.mid, k.high, voicing.parts,
                                           response);
                           single.add(outermostPole(c), k);
                       });
        std::printf("%10.1f  %8d  %+.3Le\n", rate, single.unstable, single.outermost);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int steps = 50;
    int voicing = -1; // every one
    int response = 0;
    for (;;)
    {
        if (argc >= 3 && std::strcmp(argv[1], "--steps") == 0)
            steps = std::atoi(argv[2]);
        else if (argc >= 3 && std::strcmp(argv[1], "--response") == 0)
        {
            response = -1;
            for (int32_t i = 0; i < kResponseCount; ++i)
                if (std::strcmp(argv[2], listEntryName(Param::Response, i)) == 0)
                    response = i;
            if (response < 0)
            {
                std::fprintf(stderr, "stability-table: --response takes Classic or Circuit\n");
                return 2;
            }
        }
        else if (argc >= 3 && std::strcmp(argv[1], "--voicing") == 0)
            voicing = std::atoi(argv[2]);
        else
            break;
        argc -= 2;
        argv += 2;
    }
    if (steps < 1)
    {
        std::fprintf(stderr, "stability-table: --steps needs a positive count\n");
        return 2;
    }
    if (voicing < -1 || voicing >= kVoicingCount)
    {
        std::fprintf(stderr, "stability-table: --voicing takes 0 to %d\n", kVoicingCount - 1);
        return 2;
    }
    if (argc == 5 && std::strcmp(argv[1], "--scan") == 0)
    {
        scan(std::atof(argv[2]), std::atof(argv[3]), std::atof(argv[4]), steps,
             voicingAt(voicing < 0 ? 0 : voicing), Response(response));
        return 0;
    }
    if (argc != 1)
    {
        std::fprintf(stderr, "usage: stability-table [--steps N] [--voicing I] "
                             "[--response Classic|Circuit] [--scan FROM TO STEP]\n");
        return 2;
    }
    if (voicing < 0)
        printTables(steps, 0, kVoicingCount - 1, Response(response));
    else
        printTables(steps, voicing, voicing, Response(response));
    return 0;
}
