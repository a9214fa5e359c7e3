#pragma once

#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Veldrane::Kelmora::Harness
{

// In seccomp strict mode a thread may only read, write, exit and return from a signal: any
// other system call kills it with SIGKILL. A forked child prepares everything, enters the mode
// and runs the code under test; the parent tells a clean exit from a kill.

// The child's code when strict mode is refused.
inline constexpr int kStrictModeRefused = 99;

// exit_group, which _exit and exit use, is not allowed in strict mode; the plain exit is.
[[noreturn]] inline void leave(int code)
{
    syscall(SYS_exit, code);
    __builtin_unreachable();
}

inline void enterStrictMode()
{
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_STRICT) != 0)
        leave(kStrictModeRefused);
}

// Runs `body` in a child and returns the child's wait status.
inline int statusOfChildRunning(void (*body)())
{
    const pid_t child = fork();
    if (child == 0)
        body();
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return status;
}

} // namespace Veldrane::Kelmora::Harness
