/*
 * Builds the summary line after a render. It reads the input and the output back for their frame
 * counts, rates and peak levels, and when a controller is given it asks for each parameter's
 * displayed text. peakOf scans a file, decibelsFullScale formats a level and settingsOf joins
 * NAME=TEXT pairs.
 */
#include "cli/processreport.h"

#include "core/audiofile.h"
#include "core/descriptions.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vst3host::cli
{

namespace
{

struct Peak
{
    double level = 0;
    std::int64_t frames = 0;
    int sampleRate = 0;
};

Peak peakOf(const std::filesystem::path& path)
{
    AudioFileReader reader(path);
    Peak peak{0, reader.frames(), reader.sampleRate()};
    // An interleaved buffer of 4096 frames for all channels. The loop ends when read returns 0.
    std::vector<float> block(size_t(4096) * size_t(reader.channels()));
    while (const std::int64_t read = reader.read(block.data(), 4096))
        for (size_t i = 0; i < size_t(read) * size_t(reader.channels()); ++i)
            peak.level = std::max(peak.level, double(std::fabs(block[i])));
    return peak;
}

std::string decibelsFullScale(double level)
{
    // Zero has no logarithm, so silence prints -inf dBFS. A level of 0.5 gives 20*log10(0.5),
    // printed as -6.0 dBFS, and a level of 1.0 prints +0.0 dBFS.
    if (level <= 0)
        return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", 20 * std::log10(level));
    return text;
}

std::string settingsOf(Steinberg::Vst::IEditController& controller)
{
    std::string text;
    for (const ParameterDescription& parameter : describeParameters(controller))
    {
        // Zero-filled so the text is empty if getParamStringByValue writes nothing. The call's
        // result is not checked.
        Steinberg::Vst::String128 shown{};
        controller.getParamStringByValue(
            parameter.tag, controller.getParamNormalized(parameter.tag), shown);
        text += (text.empty() ? "" : ", ") + parameter.title + "=" + toUtf8(shown);
    }
    return text;
}

} // namespace

std::string processReport(const std::filesystem::path& input, const std::filesystem::path& output,
                          Steinberg::Vst::IEditController* controller)
{
    const Peak in = peakOf(input);
    const Peak out = peakOf(output);
    std::string line = input.string() + " -> " + output.string() + ": " +
                       std::to_string(out.frames) + " frames at " +
                       std::to_string(out.sampleRate) + " Hz";
    if (controller)
        line += "; " + settingsOf(*controller);
    return line + "; peak in " + decibelsFullScale(in.level) + ", out " +
           decibelsFullScale(out.level);
}

} // namespace vst3host::cli
