#pragma once
// Tuning constants of the renderer, each with the reason for its value.

#include <cstddef>

namespace ot::render_config {

/// Shadow map side in texels: crisp role shadows at the rig's height without costing software GL much.
inline constexpr int kShadowMapSize = 2048;
/// Shadows are drawn this far from the camera (world units); the town beyond fades into fog anyway.
inline constexpr float kShadowDistance = 45.0f;
/// The light's shadow camera backs off this far behind the covered area so tall casters still cast.
inline constexpr float kShadowBackoff = 30.0f;
/// Depth offset of the shadow pass (factor, units): removes acne on flat ground without peter-panning.
inline constexpr float kShadowOffsetFactor = 2.0f;
inline constexpr float kShadowOffsetUnits = 4.0f;
/// Default strength of cast shadows: the shadowed side keeps a quarter of the direct light.
inline constexpr float kDefaultShadowStrength = 0.75f;
/// Segments around the round primitives: smooth enough at phone sizes, cheap for 1000+ instances.
inline constexpr int kRoundSegments = 16;
/// Rings from pole to pole of the sphere (and per cap of the capsule, doubled).
inline constexpr int kSphereRings = 12;
/// Upper bound of live particles per system, so a mistyped emission rate cannot eat memory.
inline constexpr std::size_t kMaxParticlesPerSystem = 2000;
/// Gravity (units/s²) that a particle system's gravity modifier of 1 applies.
inline constexpr float kParticleGravity = 9.81f;
/// Side of the built-in soft round particle texture.
inline constexpr int kParticleTextureSize = 64;

}  // namespace ot::render_config
