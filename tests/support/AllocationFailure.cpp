// Replaces the global allocation functions of the test program; they take memory from malloc
// and pass everything through unless a test asks for a failure.
#include "AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {
// Allocations to go before the failing one, counted on the thread that asked: other threads
// allocate when they please. 0 when none is to fail.
thread_local long countdown = 0;
thread_local bool failed = false;
thread_local std::size_t counted = 0;

void* Allocate(std::size_t size)
{
    if (countdown > 0 && size >= counted && --countdown == 0) {
        failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
}  // namespace

void FailAllocation(long n, std::size_t atLeast)
{
    countdown = n;
    counted = atLeast;
    failed = false;
}

bool AllocationFailed()
{
    countdown = 0;
    return failed;
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
