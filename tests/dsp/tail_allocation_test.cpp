#include "allocationcount.h"
#include "knob_grid.h"
#include "tail.h"

#include <gtest/gtest.h>

using namespace Veldrane::Kelmora;
using Harness::allocationCount;

// The plug-in asks for its tail when it is set up, at any rate a host offers.
TEST(LongestTail, AllocatesNothing)
{
    for (double rate : Harness::kStandardRates)
    {
        const long before = allocationCount();
        const int32_t tail = longestToneStackTailSamples(rate);
        const long after = allocationCount();
        EXPECT_GT(tail, 0);
        EXPECT_EQ(after, before) << rate;
    }
}
