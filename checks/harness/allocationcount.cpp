/*
 * Replaces the global allocation operators so that each throwing or non-throwing call to new, for
 * single objects or arrays, adds one to a process-wide counter before taking memory from malloc,
 * and every delete form returns memory to free. allocationCount reads the counter, so a test can
 * compare it before and after a region.
 */
#include "allocationcount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    // Relaxed ordering is enough because only the running total is read, not any order between
    // allocations.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request asks malloc for one byte, so a successful new never returns null.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    // Delegates so that an array allocation counts once, not twice.
    return operator new(size);
}
// The non-throwing forms too, so that every new meets the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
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

namespace Veldrane::Kelmora::Harness
{

long allocationCount()
{
    return allocations.load();
}

} // namespace Veldrane::Kelmora::Harness
