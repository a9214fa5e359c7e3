/*
 * Entry point of vst3host. It installs handlers that delete temporary outputs on interrupt,
 * answers help and --version itself, and otherwise looks up the command named by the first
 * argument and runs it with the remaining arguments. Commands come from the registry that each
 * command file fills through CommandRegistration. runCommand turns their exceptions into messages
 * and exit statuses.
 */
#include "cli/arguments.h"
#include "cli/command.h"

#include "core/pendingfile.h"

#include "rumblet_product.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace
{

using vst3host::cli::Command;

// Lists every registered command in registry order. Names, usages and summaries are printed with
// %.*s and explicit lengths, so they do not need to end in a null.
void printUsage(std::FILE* out)
{
    std::fprintf(out, "usage: vst3host COMMAND ARGUMENTS\n       vst3host --help | --version\n\n"
                      "commands:\n");
    for (const Command& command : vst3host::cli::registeredCommands())
        std::fprintf(out, "  %.*s %.*s\n      %.*s\n", int(command.name.size()),
                     command.name.data(), int(command.usage.size()), command.usage.data(),
                     int(command.summary.size()), command.summary.data());
    std::fprintf(out,
                 "\n--set NAME_OR_TAG=VALUE names a parameter by title or tag; VALUE is normalized, 0 to 1,\n"
                 "or for a list parameter one of its value names (exactly, or ignoring case), which\n"
                 "vst3host info lists: --set \"Voicing=British Lead '81\".\n"
                 "\nexit status: 0 success; 1 failure (a file, a state or the plug-in); 2 wrong usage\n"
                 "(an unknown option, parameter or value, a value out of range, a click outside the\n"
                 "editor, an output that would replace an input).\n");
}

// An interrupted run leaves no temporary output behind, then ends as the signal asks.
void endOnSignal(int signal)
{
    vst3host::PendingFile::removeAllTemporaries();
    // The default handler is restored before the signal is raised again, so the process ends the
    // way the signal normally ends it instead of entering this handler a second time.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void removeTemporariesOnInterrupt()
{
    // Only SIGINT, SIGTERM and SIGHUP get this cleanup.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, endOnSignal);
}

// Exit codes: 0 success, 1 a problem with the inputs or the plug-in, 2 wrong usage (UsageError),
// as the help says.
int runCommand(const Command& command, const std::vector<std::string>& arguments)
{
    try
    {
        return command.run(arguments);
    }
    catch (const vst3host::cli::UsageError& error)
    {
        // Only usage errors get the pointer to --help. The UsageError handler comes before the
        // std::exception one, so if UsageError derives from std::exception it is still caught here
        // and yields status 2.
        std::fprintf(stderr, "vst3host %.*s: %s (see vst3host --help)\n", int(command.name.size()),
                     command.name.data(), error.what());
        return 2;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "vst3host %.*s: %s\n", int(command.name.size()), command.name.data(),
                     error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    removeTemporariesOnInterrupt();
    // With no arguments the usage goes to standard error with status 2. An explicit --help or help
    // prints it to standard output with status 0.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "help")
    {
        printUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (std::string(argv[1]) == "--version")
    {
        std::printf("vst3host %s\n", RUMBLET_VERSION_STRING);
        return 0;
    }
    const Command* command = vst3host::cli::findCommand(argv[1]);
    if (!command)
    {
        std::fprintf(stderr, "vst3host: unknown command '%s' (see vst3host --help)\n", argv[1]);
        return 2;
    }
    // The command sees only the arguments after its name: for "vst3host info x.vst3 --json" it
    // gets x.vst3 and --json.
    return runCommand(*command, std::vector<std::string>(argv + 2, argv + argc));
}
