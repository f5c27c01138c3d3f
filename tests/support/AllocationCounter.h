#pragma once
// Counts heap allocations made through operator new, by any thread. Replaces the global
// operator new and delete: include in exactly one source of a test or benchmark program.
//
//     CountAllocations allocations;
//     effect.render();
//     EXPECT_EQ(allocations.count(), 0);

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

inline std::atomic<long>& allocationTotal() {
    static std::atomic<long> total{0};
    return total;
}

// Allocations since construction.
class CountAllocations {
public:
    CountAllocations() : start_(allocationTotal().load()) {}
    long count() const { return allocationTotal().load() - start_; }

private:
    long start_;
};

// Both sides are replaced and use malloc/free, so new and free never meet.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocationTotal().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
