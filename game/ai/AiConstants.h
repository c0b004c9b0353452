#pragma once
// Tuning constants of the AI tasks and spawners, each with the reason for its value.

#include <cstddef>
#include <cstdint>

namespace ot::ai {

/// The layer "Ignore Raycast" (layer 2 in the project settings): what sight lines skip by default.
inline constexpr std::uint32_t kIgnoreRaycastMask = 1u << 2;
/// Colliders a range task's query list holds from the start: a town street rarely shows more, so
/// the list seldom grows (and allocates) while an alert circle widens.
inline constexpr std::size_t kQueryReserve = 32;
/// Most destination tries a wander makes in one tick: a tampered tree must not stall the frame.
inline constexpr int kMaxWanderRetries = 64;
/// Below this speed (m/s) a walking role does not turn to face its motion: a halting agent's last
/// crumbs of velocity point anywhere.
inline constexpr float kTurnMinSpeed = 0.1f;
/// Camps a range task holds inline when its tree gives them as a constant (there are four camps),
/// so its every-tick question reads no list from elsewhere in memory.
inline constexpr std::size_t kInlineCamps = 4;
/// Below this length a direction counts as none (a role standing on its target, no velocity).
inline constexpr float kMinDirection = 1e-5f;

}  // namespace ot::ai
