#include "knob_grid.h"
#include "tail.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every heap allocation in this program, so a test can prove a call makes none.
namespace
{
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace Veldrane::Kelmora;

// The plug-in asks for its tail when it is set up, at any rate a host offers.
TEST(LongestTail, AllocatesNothing)
{
    for (double rate : Harness::kStandardRates)
    {
        const long before = allocations.load();
        const int32_t tail = longestToneStackTailSamples(rate);
        const long after = allocations.load();
        EXPECT_GT(tail, 0);
        EXPECT_EQ(after, before) << rate;
    }
}
