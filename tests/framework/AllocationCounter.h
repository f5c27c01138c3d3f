#pragma once
// Counts heap allocations made through operator new while a CountAllocations is alive.
// Replaces the global operator new: include in exactly one source of a test program.

#include <cstddef>
#include <cstdlib>
#include <new>

inline int& allocationCount() {
    static int count = 0;
    return count;
}
inline bool& countingAllocations() {
    static bool on = false;
    return on;
}

class CountAllocations {
public:
    CountAllocations() { allocationCount() = 0; countingAllocations() = true; }
    ~CountAllocations() { countingAllocations() = false; }
    int count() const { return allocationCount(); }
};

void* operator new(std::size_t size) {
    if (countingAllocations()) ++allocationCount();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
