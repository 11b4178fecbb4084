#pragma once
// Lets a test make one allocation of this thread fail, as when memory runs out.

// The n-th allocation of this thread from now on (1: the next) throws std::bad_alloc, once.
void FailAllocation(long n);

// Whether that allocation has failed; also stops one still to come.
bool AllocationFailed();
