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

// The standard library allocates temporary buffers through the nothrow form and frees them through the
// plain one; both have to come from the same allocator (AddressSanitizer checks that they do).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
