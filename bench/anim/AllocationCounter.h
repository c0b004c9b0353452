#pragma once
// Counts heap allocations so benchmarks can show that a frame allocates nothing.
// Expand OT_COUNTING_OPERATOR_NEW() in exactly one source file of a benchmark program.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace ot::bench {
inline std::size_t g_allocations = 0;
inline std::size_t AllocationCount() {
    return g_allocations;
}
}  // namespace ot::bench

// GCC cannot see that new and delete both go through malloc here and warns at every delete.
// clang-format off
#define OT_COUNTING_OPERATOR_NEW()                                                   \
    _Pragma("GCC diagnostic ignored \"-Wmismatched-new-delete\"")                   \
    void* operator new(std::size_t size) {                                           \
        ++ot::bench::g_allocations;                                                  \
        if (void* p = std::malloc(size == 0 ? 1 : size)) return p;                   \
        throw std::bad_alloc();                                                      \
    }                                                                                \
    void* operator new[](std::size_t size) { return operator new(size); }            \
    void operator delete(void* p) noexcept { std::free(p); }                         \
    void operator delete[](void* p) noexcept { std::free(p); }                       \
    void operator delete(void* p, std::size_t) noexcept { std::free(p); }            \
    void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// clang-format on
