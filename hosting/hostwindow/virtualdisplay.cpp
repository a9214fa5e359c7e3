/*
 * Starts Xvfb as a child process and tracks it through one process-wide pid, so only one virtual
 * display runs at a time. The constructor creates a log memfd and two close-on-exec pipes, then
 * forks. The child redirects its stdio and execs Xvfb with -displayfd on the ready pipe. The
 * parent learns of an exec failure through the second pipe, or reads the display number from the
 * first. While the server runs, signal handlers stop it before passing the signal on, and the
 * destructor and each failure path stop it through the same SIGTERM-then-SIGKILL routine.
 */
#include "virtualdisplay.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vst3host
{

namespace
{

// Smaller sizes are raised to these, so a 200 x 100 request gives a 640x480x24 screen.
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;
constexpr int kStartTimeoutMilliseconds = 30000;
constexpr int kStopTimeoutMilliseconds = 5000;
// previousActions is indexed in this order.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the signal handler needs: set while a server runs.
std::atomic<pid_t> runningServer{0};
struct sigaction previousActions[std::size(kSignals)];

// Async-signal-safe.
void waitForExit(pid_t pid)
{
    // Retries only on EINTR; any other error, such as a child already reaped, ends the wait.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

void stop(pid_t pid);

// Stops the server, then lets the signal do what it did before the server started.
void stopOnSignal(int signal)
{
    // exchange lets only one of the handler and the destructor take the pid and stop the server.
    if (const pid_t pid = runningServer.exchange(0); pid > 0)
        stop(pid);
    // Only this signal's earlier action is restored; the others keep this handler, which with
    // runningServer cleared just passes them on.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    // Delivered with the earlier disposition once this handler returns.
    raise(signal);
}

void installSignalHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = stopOnSignal;
    sigemptyset(&action.sa_mask);
    // previousActions keeps each signal's earlier action for restoreSignalHandlers and
    // stopOnSignal.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &previousActions[i]);
}

void restoreSignalHandlers()
{
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &previousActions[i], nullptr);
}

// SIGTERM, and SIGKILL should it not end in time. Async-signal-safe: the signal handler stops
// the server through here too, and must not wait for ever on a server that hangs.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    // Checks every 10 ms with WNOHANG, up to 500 times for the 5 s limit, instead of a blocking
    // waitpid that a hung server would never end.
    for (int waited = 0; waited < kStopTimeoutMilliseconds; waited += 10)
    {
        const pid_t ended = waitpid(pid, nullptr, WNOHANG);
        // Another error, such as ECHILD for a child already reaped, leaves nothing to wait for.
        if (ended == pid || (ended < 0 && errno != EINTR))
            return;
        const timespec tenMilliseconds{0, 10'000'000};
        nanosleep(&tenMilliseconds, nullptr);
    }
    kill(pid, SIGKILL);
    waitForExit(pid);
}

// Xvfb's last message, without its "(EE)" markers.
std::string lastMessage(int log)
{
    std::string text;
    char chunk[4096];
    // The child wrote the memfd through its stderr, so reading starts from the beginning.
    lseek(log, 0, SEEK_SET);
    for (ssize_t got; (got = read(log, chunk, sizeof(chunk))) > 0;)
        text.append(chunk, static_cast<size_t>(got));
    // With the markers gone, a line holding only a marker becomes blank and is skipped below.
    for (size_t marker; (marker = text.find("(EE)")) != std::string::npos;)
        text.erase(marker, 4);
    std::string last;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Each line with more than blanks replaces last, trimmed of spaces and tabs, so the final
        // such line wins; "(EE) no screens\n(EE)\n" gives "no screens".
        const size_t first = text.find_first_not_of(" \t", start);
        if (first < end)
            last = text.substr(first, text.find_last_not_of(" \t", end - 1) + 1 - first);
        start = end + 1;
    }
    return last.empty() ? "it ended without a message" : last;
}

// The display number Xvfb writes once it accepts connections; empty when it ends or the time
// is up first.
std::string readDisplayNumber(int ready, bool& timedOut)
{
    std::string number;
    timedOut = false;
    // Polls in 100 ms steps, at most 300 of them for the 30 s limit; EINTR and a failed read each
    // cost only a step.
    for (int waited = 0; waited < kStartTimeoutMilliseconds; waited += 100)
    {
        pollfd descriptor{ready, POLLIN, 0};
        const int polled = poll(&descriptor, 1, 100);
        if (polled < 0 && errno != EINTR)
            return {};
        if (polled <= 0)
            continue;
        char digit = 0;
        const ssize_t got = read(ready, &digit, 1);
        // End of file: the write end closed, as when Xvfb ends, before the newline came.
        if (got == 0)
            return {};
        if (got < 0)
            continue;
        if (digit == '\n')
            return number;
        // Any byte but a digit or the closing newline is refused, so a returned number holds
        // digits only, such as "1".
        if (digit < '0' || digit > '9')
            return {};
        number += digit;
    }
    timedOut = true;
    return {};
}

struct Descriptors
{
    // Each is -1 until opened, and the destructor closes whatever is still open, so every throw in
    // the constructor releases them.
    int ready[2]{-1, -1};
    int execFailure[2]{-1, -1};
    int log{-1};

    ~Descriptors()
    {
        for (int fd : {ready[0], ready[1], execFailure[0], execFailure[1], log})
            if (fd >= 0)
                close(fd);
    }
    void closeWriteEnds()
    {
        // The parent drops its write ends, or its reads would never see end of file when the child
        // execs or exits.
        close(std::exchange(ready[1], -1));
        close(std::exchange(execFailure[1], -1));
    }
};

} // namespace

VirtualDisplay::VirtualDisplay(int width, int height)
{
    // runningServer is process-wide, so a second display is refused while one runs.
    if (runningServer.load() != 0)
        throw std::runtime_error("cannot start Xvfb: a virtual display is already running");
    Descriptors fds;
    fds.log = memfd_create("Xvfb", MFD_CLOEXEC);
    if (pipe2(fds.ready, O_CLOEXEC) != 0 || pipe2(fds.execFailure, O_CLOEXEC) != 0 || fds.log < 0)
        throw std::runtime_error(std::string("cannot start Xvfb: ") + std::strerror(errno));

    const std::string screen = std::to_string(std::max(width, kMinWidth)) + "x" +
                               std::to_string(std::max(height, kMinHeight)) + "x24";
    // Xvfb gets the descriptor number as text; after fork the child has the same number.
    const std::string readyFd = std::to_string(fds.ready[1]);
    // -noreset: by default the server resets when its last client leaves, and refuses the
    // clients that come during the reset.
    std::vector<const char*> argv{"Xvfb",     "-displayfd",   readyFd.c_str(), "-screen",
                                  "0",        screen.c_str(), "-nolisten",     "tcp",
                                  "-noreset", nullptr};
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0)
    {
        // The parent-death signal is set first and the parent checked after; if the parent died
        // before prctl, getppid no longer matches and the child exits.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        // Xvfb's stderr goes to the memfd, which lastMessage reads when start-up fails.
        dup2(fds.log, STDERR_FILENO);
        // Clearing close-on-exec lets only the ready pipe's write end survive exec, so Xvfb can
        // write the display number to it.
        fcntl(fds.ready[1], F_SETFD, 0);
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        const int error = errno;
        // Reached only when exec fails; errno goes to the parent through the execFailure pipe,
        // whose write end a successful exec closes.
        [[maybe_unused]] const ssize_t written = write(fds.execFailure[1], &error, sizeof(error));
        _exit(127);
    }
    if (pid < 0)
        throw std::runtime_error(std::string("cannot start Xvfb: ") + std::strerror(errno));
    // Set before the handlers are installed, so any signal from now on finds the pid to stop.
    runningServer.store(pid);
    installSignalHandlers();
    fds.closeWriteEnds();

    int execError = 0;
    // Blocks until the child execs, which closes the pipe so read returns 0, or reports its errno;
    // only a full int counts as failure.
    if (read(fds.execFailure[0], &execError, sizeof(execError)) == sizeof(execError))
    {
        runningServer.store(0);
        restoreSignalHandlers();
        // The child has exited with 127 already, so it only needs reaping.
        waitForExit(pid);
        throw std::runtime_error(
            execError == ENOENT
                ? "no X display is set and Xvfb is not installed (Debian package xvfb)"
                : std::string("cannot start Xvfb: ") + std::strerror(execError));
    }
    bool timedOut = false;
    const std::string number = readDisplayNumber(fds.ready[0], timedOut);
    // Empty when Xvfb ended, sent something but digits, or ran out of time; the server may still
    // run, so it is stopped.
    if (number.empty())
    {
        runningServer.store(0);
        restoreSignalHandlers();
        stop(pid);
        throw std::runtime_error(timedOut
                                     ? "Xvfb did not accept connections within " +
                                           std::to_string(kStartTimeoutMilliseconds / 1000) + " s"
                                     : "Xvfb did not start: " + lastMessage(fds.log));
    }
    // Display number 1 gives ":1", the form DISPLAY takes.
    name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() noexcept
{
    // The server is stopped unless a signal handler already took the pid; the earlier handlers
    // come back either way.
    if (const pid_t server = runningServer.exchange(0); server > 0)
        stop(server);
    restoreSignalHandlers();
}

} // namespace vst3host
