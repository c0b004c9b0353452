#pragma once
// Tuning constants of the AI tasks and spawners, each with the reason for its value.

#include <cstdint>

namespace ot::ai {

/// The layer "Ignore Raycast" (layer 2 in the project settings): what sight lines skip by default.
inline constexpr std::uint32_t kIgnoreRaycastMask = 1u << 2;
/// Most destination tries a wander makes in one tick: a tampered tree must not stall the frame.
inline constexpr int kMaxWanderRetries = 64;
/// Below this length a direction counts as none (a role standing on its target, no velocity).
inline constexpr float kMinDirection = 1e-5f;

}  // namespace ot::ai
