#pragma once
// Lets a test make one allocation of this thread fail, as when memory runs out.

#include <cstddef>

// The n-th allocation of this thread from now on (1: the next) of at least atLeast bytes throws
// std::bad_alloc, once.
void FailAllocation(long n, std::size_t atLeast = 0);

// Whether that allocation has failed; also stops one still to come.
bool AllocationFailed();
