/*
 * Draws a percentage on standard error, rewriting the same line with a carriage return. Whether it
 * draws at all is decided in the constructor, and the destructor ends the line with a newline only
 * if something was drawn.
 */
#include "cli/progress.h"

#include <cstdio>
#include <unistd.h>

namespace vst3host::cli
{

namespace
{
// Shorter inputs finish before a progress line would be any use.
constexpr double kMinSecondsForProgress = 5.0;
} // namespace

// Drawn only when standard error is a terminal and the input lasts more than 5 seconds. At 44100
// Hz, 441000 frames (10 s) are shown, but 220500 frames (exactly 5 s) are not.
ProgressLine::ProgressLine(std::string label, std::int64_t totalFrames, int sampleRate)
    : label(std::move(label)), totalFrames(totalFrames),
      shown(isatty(STDERR_FILENO) && sampleRate > 0 &&
            double(totalFrames) / sampleRate > kMinSecondsForProgress)
{
}

ProgressLine::~ProgressLine()
{
    if (shown && lastPercent >= 0)
        std::fputc('\n', stderr);
}

void ProgressLine::update(std::int64_t framesDone)
{
    if (!shown || totalFrames <= 0)
        return;
    // Integer percent, so a redraw happens only when the whole-number value changes: 50 of 200
    // frames gives 25.
    const int percent = int(framesDone * 100 / totalFrames);
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    std::fprintf(stderr, "\r%s: %3d%%", label.c_str(), percent);
    std::fflush(stderr);
}

} // namespace vst3host::cli
