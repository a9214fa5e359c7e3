/*
 * Refuses a command line in which an output would replace one of the inputs or another output.
 * Paths are compared with isSameFile, and the UsageError names both of the arguments involved.
 */
#include "cli/filesinuse.h"

#include "cli/arguments.h"

#include "core/hosterror.h"
#include "core/samefile.h"

namespace vst3host::cli
{

namespace
{

std::string shown(const FileArgument& file)
{
    // The message shows each file as its argument name followed by the quoted path, for example
    // OUT.png and then the path as given.
    return file.argument + " " + vst3host::quoted(file.path);
}

} // namespace

void refuseOverwritingInputs(const std::vector<FileArgument>& inputs,
                             const std::vector<FileArgument>& outputs)
{
    for (auto output = outputs.begin(); output != outputs.end(); ++output)
    {
        for (const FileArgument& input : inputs)
            if (isSameFile(output->path, input.path))
                throw UsageError(shown(*output) + " is the same file as " + shown(input) +
                                 ": writing it would replace the input");
        // Each output is compared only with the outputs before it, so each pair is tested once and
        // the later output is the one reported.
        for (auto other = outputs.begin(); other != output; ++other)
            if (isSameFile(output->path, other->path))
                throw UsageError(shown(*output) + " is the same file as " + shown(*other) +
                                 ": one output would replace the other");
    }
}

} // namespace vst3host::cli
