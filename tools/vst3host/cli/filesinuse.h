#pragma once

#include <string>
#include <vector>

namespace vst3host::cli
{

// One file a command reads or writes, with the argument that named it ("IN", "--state").
struct FileArgument
{
    std::string argument;
    std::string path;
};

// Throws UsageError when an output is one of the inputs or another output: a finished
// output replaces whatever file its name leads to.
void refuseOverwritingInputs(const std::vector<FileArgument>& inputs,
                             const std::vector<FileArgument>& outputs);

} // namespace vst3host::cli
