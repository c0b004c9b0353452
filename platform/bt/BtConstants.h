#pragma once
// Tuning constants of the behaviour-tree runtime.

#include <cstddef>

namespace ot::bt {

/// Ticks recurse through the tree; a tampered file must not nest deep enough to exhaust the stack.
inline constexpr int kMaxTreeDepth = 64;

/// Alignment of a runner's block of variables and tasks, and the step its tick prefetches it
/// in: a cache line.
inline constexpr std::size_t kBlockAlign = 64;

}  // namespace ot::bt
