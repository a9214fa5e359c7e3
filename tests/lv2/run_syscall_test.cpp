/*
 * Checks that no path through the instance's run() makes a system call; everyPathUnderStrictMode
 * reports by its exit code what it found, and a kill means a forbidden call was made.
 */
#include "lv2host.h"
#include "strictmode.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <algorithm>
#include <vector>

using namespace Veldrane::Kelmora::Harness;
using namespace Veldrane::Kelmora::Lv2;

// A forked child prepares an instance and its buffers, enters seccomp strict mode and runs it
// (strictmode.h); the parent tells a clean exit from a kill.
namespace
{

// Exit codes of the child; kBypassNotCopied follows on as 11.
enum ChildExit : int
{
    kAllPathsRan = 0,
    kFilteredUntouched = 10,
    kBypassNotCopied,
};

[[noreturn]] void everyPathUnderStrictMode()
{
    constexpr uint32_t kFrames = 1024;
    Lv2Host host;
    std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames, 7.0f), outRight(kFrames);
    for (uint32_t i = 0; i < kFrames; ++i)
        left[i] = -(right[i] = float(int(i * 7919 % 201) - 100) / 200.0f);
    // Copies for the in-place run, so left and right stay the reference input for the bypass
    // check.
    std::vector<float> sharedLeft = left, sharedRight = right;

    // The instance and every buffer are made before this point; from here on only run() and plain
    // computation happen.
    enterStrictMode();
    host.connectAudio(left.data(), right.data(), outLeft.data(), outRight.data());
    host.controls[kLow] = 0.1f;
    host.controls[kVoicing] = 12.0f;
    host.run(kFrames);
    // The filtered run must change the signal; an output equal to the input means the filter did
    // nothing.
    if (std::equal(left.begin(), left.end(), outLeft.begin()))
        leave(kFilteredUntouched);
    host.controls[kHigh] = 0.9f;
    host.connectAudio(sharedLeft.data(), sharedRight.data(), sharedLeft.data(), sharedRight.data());
    host.run(333);
    host.connectAudio(nullptr, right.data(), outLeft.data(), nullptr);
    host.run(77);
    host.run(0);
    host.controls[kOn] = 0.0f;
    host.run(kFrames);
    host.controls[kOn] = 1.0f;
    host.connectAudio(left.data(), right.data(), outLeft.data(), outRight.data());
    host.run(kFrames);
    // The host's bypass: a crossfade of about 10 ms, then the input itself.
    host.controls[kEnabled] = 0.0f;
    // At 48 kHz one run of 1024 frames is over 21 ms, longer than the crossfade, so the whole
    // second run should be the input copied.
    for (int run = 0; run < 2; ++run)
        host.run(kFrames);
    if (!std::equal(left.begin(), left.end(), outLeft.begin()))
        leave(kBypassNotCopied);
    leave(kAllPathsRan);
}

} // namespace

TEST(Lv2RunSystemCalls, NoPathOfRunMakesOne)
{
    const int status = statusOfChildRunning(everyPathUnderStrictMode);
    ASSERT_FALSE(WIFSIGNALED(status))
        << "killed by signal " << WTERMSIG(status) << ": a system call inside run()";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kAllPathsRan);
}
