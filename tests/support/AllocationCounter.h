#pragma once
// The number of heap allocations the test program has made so far (operator new is counted in
// tests/engine/AllocationCounter.cpp), to check that a steady frame allocates nothing.

namespace lw::test {
long AllocationCount();
}
