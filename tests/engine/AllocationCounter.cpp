// Counts every allocation of the test program; only counts, so it changes nothing else.
#include <atomic>
#include <cstdlib>
#include <new>

#include "support/AllocationCounter.h"

namespace {
std::atomic<long> g_allocations{0};
}

long lw::test::AllocationCount() {
    return g_allocations.load();
}

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
