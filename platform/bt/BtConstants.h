#pragma once
// Tuning constants of the behaviour-tree runtime.

namespace ot::bt {

/// Ticks recurse through the tree; a tampered file must not nest deep enough to exhaust the stack.
inline constexpr int kMaxTreeDepth = 64;

}  // namespace ot::bt
