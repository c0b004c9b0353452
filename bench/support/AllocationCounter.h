#pragma once
// Counts heap allocations made by the program, so benchmarks can show that a steady frame
// allocates nothing. Include in exactly one source file of a benchmark program that defines
// OT_COUNT_ALLOCATIONS before including it.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace ot::bench {
inline std::atomic<std::size_t> g_allocations{0};
inline std::size_t Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
/// While set, every allocation also calls AllocationTrapped(), a function to break on in a
/// debugger (`break ot::bench::AllocationTrapped`) to see where a steady frame allocates.
inline std::atomic<bool> g_trapAllocations{false};
[[gnu::noinline]] inline void AllocationTrapped(std::size_t bytes) {
    asm volatile("" : : "r"(bytes) : "memory");
}
}  // namespace ot::bench

#ifdef OT_COUNT_ALLOCATIONS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ot::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (ot::bench::g_trapAllocations.load(std::memory_order_relaxed)) ot::bench::AllocationTrapped(n);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Over-aligned types (Transform starts on a cache line) come through these.
void* operator new(std::size_t n, std::align_val_t a) {
    ot::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (ot::bench::g_trapAllocations.load(std::memory_order_relaxed)) ot::bench::AllocationTrapped(n);
    const auto align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, n == 0 ? align : (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif
