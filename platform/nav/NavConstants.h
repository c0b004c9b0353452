#pragma once
// Tuning constants of the navigation module, each with the reason for its value.

#include <cstddef>
#include <cstdint>

namespace ot::nav {

/// Cells per tile side. 64 cells of 0.2 m make 12.8 m tiles: a barrier opening rebuilds a few
/// small tiles quickly, while the border each tile adds stays a small share of the bake.
inline constexpr int kTileCells = 128;
/// Most cells a bake may cover; beyond it the level's bounds are surely a content mistake.
inline constexpr double kMaxBakeCells = 64.0 * 1024.0 * 1024.0;
/// Detour packs tile and polygon indices in 22 bits; keep at least this many bits for polygons.
inline constexpr int kMinPolyBits = 10;
/// Recast's usual region and edge settings for game levels.
inline constexpr float kMaxEdgeLength = 12.0f;          // world units
inline constexpr float kMaxSimplificationError = 1.3f;  // cells
inline constexpr int kMinRegionSize = 8;                // cells per side of the smallest island kept
inline constexpr int kMaxVertsPerPoly = 6;
inline constexpr float kDetailSampleDistance = 6.0f;  // cells
inline constexpr float kDetailSampleMaxError = 1.0f;  // cell heights

/// Half extents of the box searched around a point to put an agent or a destination on the mesh:
/// a little beyond an agent's size, so a role placed slightly off the mesh still lands on it.
inline constexpr float kPlacementHalfExtentXZ = 2.0f;
inline constexpr float kPlacementHalfExtentY = 4.0f;
/// Points farther than this from the origin (m) are off any level and never searched.
inline constexpr float kMaxCoordinate = 1.0e6f;
/// SamplePosition's first search box; it grows fourfold until it finds the mesh.
inline constexpr float kSampleFirstExtent = 2.0f;

/// A* node budget of the path planner per navigation tick, shared by every agent: hundreds of
/// agents retargeting at once spread over a few ticks instead of stalling one.
inline constexpr int kPlanIterationsPerTick = 2000;
/// A destination that moved less than this (m) is reached by stretching the corridor along the
/// surface; farther moves are planned, since the stretch walks only a few polygons.
inline constexpr float kExtendReach = 4.0f;
/// Recent complete paths kept for agents bound for the same place to share.
inline constexpr std::size_t kSharedPaths = 16;
/// Longest corridor an agent keeps (polygons); longer paths are walked as partial ones and
/// extended when the agent gets near their end.
inline constexpr int kMaxPathPolys = 256;
/// A partial path is planned again when fewer polygons than this are left of it, and at most
/// once per this many navigation ticks (about a second), so a blocked agent costs little.
inline constexpr int kPartialReplanCorridor = 8;
inline constexpr std::uint64_t kPartialReplanTicks = 60;
/// Search nodes of the planner and of the one-off path queries.
inline constexpr int kMaxSearchNodes = 4096;
/// Agents the crowd holds at first; it doubles when full.
inline constexpr int kInitialCrowdCapacity = 64;
/// Smallest "largest agent radius" the crowd is made for. DetourCrowd sizes its neighbour grid
/// cells at three times it; cells of 3 m cost far fewer lookups in a dense crowd than cells
/// sized for 0.4 m agents, and the grid finds the same neighbours.
inline constexpr float kCrowdGridRadius = 1.0f;
/// Avoidance sampling: adaptive, 5 divisions, 2 rings, depth 1 (the "low" quality of DetourCrowd's
/// demo), enough to steer around neighbours at a fraction of the cost of the higher qualities.
inline constexpr int kAvoidanceDivisions = 5;
inline constexpr int kAvoidanceRings = 2;
inline constexpr int kAvoidanceDepth = 1;
/// Agents packed in a crowd (this many neighbours or more, of the six DetourCrowd tracks) skip
/// velocity sampling and path straightening: in a press of bodies the separation and collision
/// passes do the work, and the cost per agent stays flat as crowds grow denser. They go back to
/// full steering at kUnpackedNeighbours or fewer.
inline constexpr int kPackedNeighbours = 5;
inline constexpr int kUnpackedNeighbours = 3;
/// A packed agent's neighbours are close: it looks only this many radii around.
inline constexpr float kPackedQueryRadii = 5.0f;
/// How far an agent looks for neighbours and walls, and how far ahead it straightens its path,
/// in agent radii (DetourCrowd's recommended values).
inline constexpr float kCollisionQueryRadii = 8.0f;
inline constexpr float kPathOptimizationRadii = 30.0f;
inline constexpr float kSeparationWeight = 2.0f;
/// Below this speed (m/s) an agent does not turn to face its motion.
inline constexpr float kTurnMinSpeed = 0.1f;

}  // namespace ot::nav
