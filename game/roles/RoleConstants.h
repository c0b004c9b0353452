#pragma once
// Tuning constants of the roles, each with the reason for its value.

namespace ot::roles {

/// Side of a role grid cell (m): about an alert circle's radius, so the usual range question looks
/// at a few cells and a street full of zombies spreads over many.
inline constexpr float kGridCell = 8.0f;
/// Cells per side of the role grid, centred on the origin: 512 m covers every level with room to
/// spare; roles beyond it sit in the border cells and are still found.
inline constexpr int kGridCells = 64;
/// Colliders of a role's own object the grid keeps at hand; a role with more is read through its
/// components at each question (slower, same answer).
inline constexpr int kGridColliders = 4;

}  // namespace ot::roles
