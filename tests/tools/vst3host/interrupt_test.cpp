// Interrupting a render (Ctrl-C, a closed terminal, kill) leaves neither the output nor its
// hidden temporary file behind.
#include "command_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace
{

bool hasTemporaryOutput(const ScratchFolder& folder)
{
    for (const std::string& name : folder.names())
        if (name.rfind(".out.wav.", 0) == 0)
            return true;
    return false;
}

class InterruptTest : public ::testing::TestWithParam<int>
{
};

// The input is a pipe fed only its first part, so the render is surely under way, with its
// temporary output open, when the signal comes.
TEST_P(InterruptTest, RemovesTheTemporaryOutput)
{
    ScratchFolder folder;
    writeAudio(folder / "long.wav", {2, 44100, 0, std::vector<float>(2 * 441000, 0.1f)});
    ASSERT_EQ(mkfifo((folder / "in.fifo").c_str(), 0600), 0);
    std::signal(SIGPIPE, SIG_IGN);

    const pid_t child = fork();
    if (child == 0)
    {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        const std::string in = folder / "in.fifo", out = folder / "out.wav";
        execl(VST3HOST_PATH, VST3HOST_PATH, "process", RUMBLET_BUNDLE, in.c_str(), out.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const int feed = open((folder / "in.fifo").c_str(), O_WRONLY);
    const std::string head = readText(folder / "long.wav").substr(0, 65536);
    ASSERT_EQ(write(feed, head.data(), head.size()), ssize_t(head.size()));
    for (int wait = 0; wait < 2000 && !hasTemporaryOutput(folder); ++wait)
        usleep(10000);
    ASSERT_TRUE(hasTemporaryOutput(folder));

    kill(child, GetParam());
    int status = 0;
    waitpid(child, &status, 0);
    close(feed);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam());
    EXPECT_EQ(folder.names(), (std::set<std::string>{"in.fifo", "long.wav"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

} // namespace
