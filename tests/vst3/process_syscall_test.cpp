/*
 * Checks that no path of process() makes a system call by running all of them in a forked child
 * under seccomp strict mode. In that mode the kernel kills the child with SIGKILL on any system
 * call outside the small permitted set. Buffers and queues are all built before the child enters
 * strict mode; only the process calls and the output checks run afterwards. The child reports a
 * wrong output as its own exit code, and the parent reads the wait status. A control test makes
 * one system call on purpose, to show that the mode really kills.
 */
#include "plugids.h"
#include "processorrig.h"
#include "strictmode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/syscall.h>

#include <cstring>
#include <vector>

using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

// A forked child prepares everything, enters seccomp strict mode and runs process()
// (strictmode.h); the parent tells a clean exit from a kill.
namespace
{

// How the child ends when it survives: 0, or the first path whose output was wrong.
enum ChildExit : int
{
    kAllPathsRan = 0,
    // The failure codes start at 10 and count up, so a clean run (0) never matches any of them.
    kFilteredUntouched = 10,
    kWideUntouched,
    kInPlaceUntouched,
    kSilentNotCleared,
    kBypassNotCopied,
    kOffNotCopied,
    kEngagedUntouched,
    kPartlySilentNotFiltered,
    kNarrowNotFilledIn,
};

// Compares the raw bytes of the first `samples` elements, so -0.0 and 0.0 differ here; both
// vectors must hold at least that many elements.
template <typename T> bool same(const std::vector<T>& a, const std::vector<T>& b, int samples)
{
    return std::memcmp(a.data(), b.data(), sizeof(T) * static_cast<size_t>(samples)) == 0;
}

// The comparison is exact, and -0.0f counts as zero because it compares equal to 0.0f.
bool allZero(const std::vector<float>& v)
{
    for (float s : v)
        if (s != 0.0f)
            return false;
    return true;
}

// Every path of process(): knob changes that redesign and glide, float and double samples,
// separate and shared buffers, an empty block with and without buffers, silence flags on every
// channel (ringing out, then cleared) or on one, bypass with its crossfade, effect off, more
// outputs than inputs, no audio buses.
[[noreturn]] void everyPathUnderStrictMode()
{
    constexpr int kSamples = 1024;
    ProcessorRig h;
    auto noise = [](float scale)
    {
        std::vector<float> v(kSamples);
        for (int i = 0; i < kSamples; ++i)
            v[size_t(i)] = scale * float((i * 7919) % 201 - 100) / 100.0f;
        return v;
    };
    // Kept const as the reference; inL and inR are copies handed to the blocks, so a path that
    // wrongly writes to its input is still caught.
    const std::vector<float> left = noise(0.5f), right = noise(-0.25f);
    std::vector<float> inL = left, inR = right;
    // Outputs start at 7.0, a value no path should leave behind, so an output that is never
    // written stays visible.
    std::vector<float> filteredL(kSamples, 7.0f), filteredR(kSamples, 7.0f);
    std::vector<float> silentL(kSamples, 7.0f), silentR(kSamples, 7.0f);
    std::vector<float> bypassL(kSamples, 7.0f), bypassR(kSamples, 7.0f);
    std::vector<float> offL(kSamples, 7.0f), offR(kSamples, 7.0f);
    std::vector<float> engagedL(kSamples, 7.0f), engagedR(kSamples, 7.0f);
    std::vector<float> sharedL = left, sharedR = right;
    std::vector<double> wideIn(kSamples, 0.5), wideOutL(kSamples, 7.0), wideOutR(kSamples, 7.0);

    Block filtered({inL.data(), inR.data()}, {filteredL.data(), filteredR.data()}, kSamples);
    filtered.set(kLowId, {0.1, 0.8});
    filtered.set(kMidId, {0.3});
    filtered.set(kHighId, {0.7});
    filtered.set(kGainId, {0.5});
    Block wide({wideIn.data(), wideIn.data()}, {wideOutL.data(), wideOutR.data()}, kSamples,
               kSample64);
    wide.set(kHighId, {0.2});
    // In place over only the first 333 samples, and its check compares just those.
    Block inPlace({sharedL.data(), sharedR.data()}, {sharedL.data(), sharedR.data()}, 333);
    inPlace.set(kLowId, {0.9});
    // This block has zero samples, so it writes nothing into filteredL/R, and the filtered check
    // below still sees the earlier block's output.
    Block empty({inL.data(), inR.data()}, {filteredL.data(), filteredR.data()}, 0);
    empty.set(kMidId, {0.6});
    Block silent({inL.data(), inR.data()}, {silentL.data(), silentR.data()}, kSamples);
    silent.input.silenceFlags = 3;
    std::vector<float> partlySilentL(kSamples, 7.0f), partlySilentR(kSamples, 7.0f);
    Block partlySilent({inL.data(), inR.data()}, {partlySilentL.data(), partlySilentR.data()},
                       kSamples);
    // Only bit 1 is set, so the right channel is silent and the left one must still be filtered.
    partlySilent.input.silenceFlags = 2;
    std::vector<float> narrowL(kSamples, 7.0f), narrowR(kSamples, 7.0f);
    Block narrow({inL.data()}, {narrowL.data(), narrowR.data()}, kSamples);
    Block flush({}, {}, 0);
    flush.input.numChannels = flush.output.numChannels = 2;
    flush.set(kLowId, {0.4});
    Block bypassed({inL.data(), inR.data()}, {bypassL.data(), bypassR.data()}, kSamples);
    bypassed.set(kBypassId, {1.0});
    Block off({inL.data(), inR.data()}, {offL.data(), offR.data()}, kSamples);
    off.set(kBypassId, {0.0});
    // With bypass off and the effect off, the output must be a bit-exact copy of the input.
    off.set(kOnId, {0.0});
    Block engaged({inL.data(), inR.data()}, {engagedL.data(), engagedR.data()}, kSamples);
    engaged.set(kOnId, {1.0});
    Block parametersOnly({}, {}, 0);
    parametersOnly.data.numInputs = 0;
    parametersOnly.set(kGainId, {0.3});

    // From here on, any system call kills the child, so nothing after this line may allocate,
    // print or open anything.
    enterStrictMode();
    for (Block* b : {&filtered, &wide, &inPlace, &empty})
        h.run(*b);
    // Silence lets the filter ring out first, then clears.
    for (int tail = 0; tail < 20; ++tail)
        h.run(silent);
    for (Block* b : {&partlySilent, &bypassed, &off, &engaged, &narrow, &flush, &parametersOnly})
        h.run(*b);

    if (same(filteredL, inL, kSamples) || same(filteredR, inR, kSamples))
        leave(kFilteredUntouched);
    // Only the first sample is checked against the 7.0 fill.
    if (wideOutL[0] == 7.0 || wideOutR[0] == 7.0)
        leave(kWideUntouched);
    if (same(sharedL, left, 333) || same(sharedR, right, 333))
        leave(kInPlaceUntouched);
    if (!allZero(silentL) || !allZero(silentR))
        leave(kSilentNotCleared);
    // The right channel of this block is not checked.
    if (same(partlySilentL, inL, kSamples) || allZero(partlySilentL))
        leave(kPartlySilentNotFiltered);
    // The left output must differ from the input and not be silent, while the right output, which
    // has no input, must be all zeros.
    if (same(narrowL, inL, kSamples) || allZero(narrowL) || !allZero(narrowR))
        leave(kNarrowNotFilledIn);
    // Switched out with a crossfade of about 10 ms, then the input itself.
    constexpr size_t kFaded = 480;
    // 480 samples is 10 ms at 48 kHz; the crossfade samples before that point are skipped, and the
    // rest must equal the unchanged input exactly.
    if (!std::equal(bypassL.begin() + kFaded, bypassL.end(), left.begin() + kFaded) ||
        !std::equal(bypassR.begin() + kFaded, bypassR.end(), right.begin() + kFaded))
        leave(kBypassNotCopied);
    if (!same(offL, left, kSamples) || !same(offR, right, kSamples))
        leave(kOffNotCopied);
    if (same(engagedL, inL, kSamples) || same(engagedR, inR, kSamples))
        leave(kEngagedUntouched);
    // Reached only when every check above has passed.
    leave(kAllPathsRan);
}

// The control case: a single getpid after entering strict mode must end the child by SIGKILL.
// Without this, a clean exit in the other test could mean the mode was never active.
[[noreturn]] void systemCallUnderStrictMode()
{
    enterStrictMode();
    syscall(SYS_getpid);
    leave(kAllPathsRan);
}

} // namespace

TEST(ProcessSystemCalls, StrictModeKillsAChildThatMakesOne)
{
    const int status = statusOfChildRunning(systemCallUnderStrictMode);
    // ASSERT stops the test here, so WTERMSIG is never read from a status that is a normal exit.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(ProcessSystemCalls, NoPathOfProcessMakesOne)
{
    const int status = statusOfChildRunning(everyPathUnderStrictMode);
    // Any signal at all is reported as a system call inside process(), since strict mode kills
    // with SIGKILL.
    ASSERT_FALSE(WIFSIGNALED(status))
        << "killed by signal " << WTERMSIG(status) << ": a system call inside process()";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kAllPathsRan);
}
