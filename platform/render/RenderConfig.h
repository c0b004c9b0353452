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
/// The small meshes, for round parts only a few pixels thick (eyes, limbs): six sides and pointed
/// caps stay within a pixel or two of round there, at a third of the coarse mesh's triangles.
inline constexpr int kSmallRoundSegments = 6;
inline constexpr int kSmallSphereRings = 2;
/// The silhouette meshes drawn into the shadow map, where only the outline shows.
inline constexpr int kShadowRoundSegments = 6;
inline constexpr int kShadowSphereRings = 4;
/// The sliver meshes, for casters only a few texels thick in the shadow map (a role's limbs):
/// four sides and pointed caps, within a texel of round there.
inline constexpr int kSliverRoundSegments = 4;
inline constexpr int kSliverSphereRings = 2;
/// Round parts whose cross-section radius covers fewer screen pixels than this use the coarse
/// mesh (a role's body and head seen from the rig's height): eight sides stay within 1.5 pixels.
inline constexpr float kCoarseBelowPixels = 20.0f;
/// Round parts whose cross-section radius covers fewer screen pixels than this use the small mesh.
inline constexpr float kSmallBelowPixels = 5.0f;
/// Casters whose cross-section radius covers fewer shadow-map texels than this cast with the small
/// mesh (a role's head and hat: a few texels wide, where pointed caps cannot be told apart)...
inline constexpr float kSmallShadowBelowTexels = 5.0f;
/// ... and below this with the sliver mesh.
inline constexpr float kSliverShadowBelowTexels = 3.0f;
/// Casters smaller than this many shadow-map texels (eyes, buttons) leave no visible shadow.
inline constexpr float kSmallestCasterTexels = 1.5f;
/// Parts whose bounding sphere is less than this many pixels in radius on screen are not drawn: at
/// most a pixel or two of them would show, often none.
inline constexpr float kSmallestPartPixels = 0.5f;
/// Parts at most this tall (world units) lie flat on the ground (road layers, marks, drains): the
/// main pass draws them after everything upright, the highest first, since one covers the next.
inline constexpr float kFlatPartHeight = 0.05f;
/// Flat parts are ordered by their top to the millimetre within this many units of height 0.
inline constexpr float kFlatHeightRange = 32.0f;
/// Detail levels of the round primitives: full, coarse, small, silhouette, sliver.
inline constexpr int kDetailLevels = 5;
/// The shadow map's box reaches this far (world units) beyond the shadowed part of the view on
/// every side: the camera can travel this far before the cached map of still casters is redrawn
/// (about a second of the player's walk), for texels about a tenth larger over the rig's view.
inline constexpr float kShadowCacheMargin = 3.0f;
/// A renderer whose pose, mesh and shadow flag held this many frames counts as still: its shadow
/// goes into the cached map. Newly still renderers join at most this often, so a crowd that stops
/// and starts does not redraw the cache every frame.
inline constexpr int kSettleFrames = 60;
/// Upper bound of live particles per system, so a mistyped emission rate cannot eat memory.
inline constexpr std::size_t kMaxParticlesPerSystem = 2000;
/// Gravity (units/s²) that a particle system's gravity modifier of 1 applies.
inline constexpr float kParticleGravity = 9.81f;
/// Upper bound of marks per decal set: a tampered capacity cannot eat memory.
inline constexpr int kMaxDecals = 4096;
/// Side of the built-in soft round particle texture.
inline constexpr int kParticleTextureSize = 64;

/// The interface is kept drawn in a layer of its own once its triangles have held this many frames,
/// so a still screen of widgets costs one plain read per covered pixel instead of filtered, blended
/// widgets one over another; a changing one is drawn straight onto the frame.
inline constexpr int kOverlayLayerAfterFrames = 3;
/// Side in pixels of the squares the layer is copied onto the frame by (only those the interface touches).
inline constexpr int kOverlayLayerTile = 8;

}  // namespace ot::render_config
