#pragma once

#include <cstdint>
#include <string>

namespace vst3host::cli
{

// A one-line percentage on standard error for long renders, redrawn in place; silent when
// standard error is not a terminal or the input is short.
// Threads: updated from the thread that renders.
class ProgressLine
{
public:
    ProgressLine(std::string label, std::int64_t totalFrames, int sampleRate);
    ~ProgressLine();

    void update(std::int64_t framesDone);

private:
    std::string label;
    std::int64_t totalFrames;
    bool shown;
    int lastPercent = -1;
};

} // namespace vst3host::cli
