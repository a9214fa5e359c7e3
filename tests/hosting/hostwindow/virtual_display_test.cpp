// The private X server of vst3host editor: it accepts connections while it lives, and it never
// outlives its owner, whether the owner ends normally, by a signal or killed outright. The test
// is a subreaper, so a server left behind would become its child.
#include "virtualdisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{

constexpr int kHangGuardMilliseconds = 30000;
constexpr int kEarlierHandlerSawNoServer = 7;
constexpr int kEarlierHandlerSawServer = 8;

pid_t serverSeenByHandler = 0;

bool accepts(const std::string& display, int minWidth = 0, int minHeight = 0)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool fits = false;
    if (!xcb_connection_has_error(connection))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        fits = screen->width_in_pixels >= minWidth && screen->height_in_pixels >= minHeight;
    }
    xcb_disconnect(connection);
    return fits;
}

// The status of `pid` once it ended; -1 if it is still running when the guard runs out, and
// then it is killed, so that a hang fails this test instead of stalling the whole run.
int waitForEnd(pid_t pid)
{
    for (int waited = 0; waited < kHangGuardMilliseconds; waited += 10)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool hasNoChildLeft()
{
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

class VirtualDisplayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
};

TEST_F(VirtualDisplayTest, ServesConnectionsUntilDestroyed)
{
    xcb_connection_t* connection = nullptr;
    {
        vst3host::VirtualDisplay display(1920, 1200);
        EXPECT_TRUE(accepts(display.getName(), 1920, 1200));
        connection = xcb_connect(display.getName().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(connection));
    }
    // Another display started in parallel may take the freed number at once, so the test asks
    // the connection it made to this server rather than connecting to the name again.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    EXPECT_TRUE(xcb_connection_has_error(connection));
    xcb_disconnect(connection);
    EXPECT_TRUE(hasNoChildLeft());
}

class SignalTest : public VirtualDisplayTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SignalTest, StopsTheServerThenEndsByTheSignal)
{
    const pid_t owner = fork();
    if (owner == 0)
    {
        std::signal(GetParam(), SIG_DFL);
        vst3host::VirtualDisplay display(640, 480);
        raise(GetParam());
        _exit(1);
    }
    const int status = waitForEnd(owner);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    EXPECT_TRUE(hasNoChildLeft());
}

TEST_P(SignalTest, StopsTheServerBeforeTheEarlierHandlerRuns)
{
    const pid_t owner = fork();
    if (owner == 0)
    {
        std::signal(GetParam(),
                    [](int)
                    {
                        const bool gone = kill(serverSeenByHandler, 0) != 0 && errno == ESRCH;
                        _exit(gone ? kEarlierHandlerSawNoServer : kEarlierHandlerSawServer);
                    });
        vst3host::VirtualDisplay display(640, 480);
        serverSeenByHandler = display.getProcessID();
        raise(GetParam());
        _exit(1);
    }
    const int status = waitForEnd(owner);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kEarlierHandlerSawNoServer) << status;
    EXPECT_TRUE(hasNoChildLeft());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(strsignal(info.param)); });

TEST_F(VirtualDisplayTest, AKilledOwnerTakesTheServerWithIt)
{
    int pids[2];
    ASSERT_EQ(pipe(pids), 0);
    const pid_t owner = fork();
    if (owner == 0)
    {
        vst3host::VirtualDisplay display(640, 480);
        const pid_t server = display.getProcessID();
        if (write(pids[1], &server, sizeof(server)) != sizeof(server))
            _exit(1);
        pause();
        _exit(1);
    }
    close(pids[1]);
    pid_t server = 0;
    ASSERT_EQ(read(pids[0], &server, sizeof(server)), ssize_t(sizeof(server)));
    close(pids[0]);
    kill(owner, SIGKILL);
    waitForEnd(owner);
    // Orphaned, the server is now this test's child.
    EXPECT_NE(waitForEnd(server), -1) << "the server outlived its killed owner";
    EXPECT_TRUE(hasNoChildLeft());
}

} // namespace
