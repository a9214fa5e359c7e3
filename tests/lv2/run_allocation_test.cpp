#include "allocationcount.h"
#include "lv2host.h"

#include <gtest/gtest.h>

using namespace Veldrane::Kelmora::Harness;
using namespace Veldrane::Kelmora::Lv2;

TEST(Lv2RunAllocation, NoPathOfRunAllocates)
{
    Lv2Host host;
    std::vector<float> left(4096, 0.25f), right(4096, -0.25f), outLeft(4096), outRight(4096);
    // Every path a host can take: knobs and voicing that redesign and glide, the host's bypass
    // with its crossfade, the effect off, in place, unconnected ports, runs of odd lengths.
    const auto everyPath = [&]
    {
        host.connectAudio(left.data(), right.data(), outLeft.data(), outRight.data());
        host.controls[kLow] = 0.1f;
        host.controls[kVoicing] = 7.0f;
        host.run(4096);
        host.controls[kLow] = 0.9f;
        host.controls[kGain] = 0.5f;
        host.run(333);
        host.controls[kEnabled] = 0.0f;
        host.run(4096);
        host.controls[kEnabled] = 1.0f;
        host.controls[kOn] = 0.0f;
        host.run(1);
        host.controls[kOn] = 1.0f;
        host.connectAudio(left.data(), right.data(), left.data(), right.data());
        host.run(1000);
        host.connectAudio(nullptr, right.data(), outLeft.data(), nullptr);
        host.run(4096);
        host.run(0);
    };
    everyPath(); // the first run of an instance may not differ from the later ones
    const long before = allocationCount();
    for (int round = 0; round < 3; ++round)
        everyPath();
    EXPECT_EQ(allocationCount() - before, 0);
}
