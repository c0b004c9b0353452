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
    void operator delete[](void* p, std::size_t) noexcept { std::free(p); }          \
    /* over-aligned types (Transform starts on a cache line) come through these */  \
    void* operator new(std::size_t size, std::align_val_t a) {                       \
        ++ot::bench::g_allocations;                                                  \
        const auto align = static_cast<std::size_t>(a);                              \
        const std::size_t whole = size == 0 ? align : (size + align - 1) / align * align; \
        if (void* p = std::aligned_alloc(align, whole)) return p;                    \
        throw std::bad_alloc();                                                      \
    }                                                                                \
    void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); } \
    void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }       \
    void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }     \
    void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); } \
    void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// clang-format on
