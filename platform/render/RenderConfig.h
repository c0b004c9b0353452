#pragma once
// Tuning constants of the renderer, each with the reason for its value.

#include <cstddef>

namespace ot::render_config {

/// Shadow map side in texels: about 3 cm a texel over the shadowed area, cheap to fill in software GL.
inline constexpr int kShadowMapSize = 1024;
/// Shadows are drawn this far from the camera (world units): the rig sees about 20 units around the
/// player, and the town beyond fades into fog.
inline constexpr float kShadowDistance = 24.0f;
/// Casters up to this far towards the light from the shadowed area still cast (tall houses).
inline constexpr float kShadowBackoff = 30.0f;
/// Depth offset of the shadow pass (factor, units): removes acne on flat ground without peter-panning.
inline constexpr float kShadowOffsetFactor = 2.0f;
inline constexpr float kShadowOffsetUnits = 4.0f;
/// Default strength of cast shadows: the shadowed side keeps a quarter of the direct light.
inline constexpr float kDefaultShadowStrength = 0.75f;
/// Segments around the round primitives: smooth enough at phone sizes, cheap for 1000+ instances
/// (software GL shades vertices on one thread, so vertex counts set the frame time).
inline constexpr int kRoundSegments = 10;
/// Rings from pole to pole of the sphere (the capsule's two caps together have as many).
inline constexpr int kSphereRings = 6;
/// The coarse meshes, for parts smaller on screen than kCoarseBelowPixels.
inline constexpr int kCoarseRoundSegments = 8;
inline constexpr int kCoarseSphereRings = 4;
/// The silhouette meshes drawn into the shadow map, where only the outline shows.
inline constexpr int kShadowRoundSegments = 6;
inline constexpr int kShadowSphereRings = 4;
/// Round parts whose bounding radius covers fewer screen pixels than this use the coarse mesh
/// (a role's limbs and head seen from the rig's height).
inline constexpr float kCoarseBelowPixels = 24.0f;
/// Casters smaller than this many shadow-map texels (eyes, buttons) leave no visible shadow.
inline constexpr float kSmallestCasterTexels = 1.5f;
/// Detail levels of the round primitives: full, coarse, shadow.
inline constexpr int kDetailLevels = 3;
/// Upper bound of live particles per system, so a mistyped emission rate cannot eat memory.
inline constexpr std::size_t kMaxParticlesPerSystem = 2000;
/// Gravity (units/s²) that a particle system's gravity modifier of 1 applies.
inline constexpr float kParticleGravity = 9.81f;
/// Side of the built-in soft round particle texture.
inline constexpr int kParticleTextureSize = 64;

}  // namespace ot::render_config
