// Replaces the global allocation functions to count calls: waiting sequences must allocate nothing.
// Kept in a unit of its own so that the compiler never inlines them into their callers.

#include "AllocationCount.hpp"

#include <cstdlib>
#include <new>

static size_t count = 0;

size_t AllocationCount() {
    return count;
}

void* operator new(size_t size) {
    ++count;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
