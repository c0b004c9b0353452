#pragma once
// The GL renderer's mesh passes: the sun's shadow map and the lit main pass.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ot {

struct RenderFrame;
struct RenderStats;
class Sprite;

/// Savings of the mesh pass that leave the picture as it was, or within a pixel of it; each can be
/// switched off to compare against (benchmarks, tests).
struct MeshPassOptions {
    /// Casters go into the shadow map over one corner per distinct position.
    bool weldedCasters = true;
    /// Parts far enough to be smaller than a pixel (render_config::kSmallestPartPixels) are left
    /// out of the main pass: a horde's distant eyes and buttons.
    bool dropSpecks = true;
};

/// Draws a frame's meshes instanced, one call per run of the same mesh, detail and texture.
/// Still casters (MeshDraw::settled) are drawn into a cached shadow map that is kept while its box
/// still covers the view, the light holds and the set of still casters is unchanged; each frame
/// the moving casters are drawn over a copy of it. Every call needs the GL context current.
class GlMeshPass {
public:
    /// The GL texture of a sprite (uploaded on first use); the white texture for none.
    using TextureLookup = std::function<std::uint32_t(const Sprite*)>;

    GlMeshPass();
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    /// Builds the programs, meshes and shadow targets; false (with the reason) when GL refuses.
    bool Init(TextureLookup textures, std::uint32_t whiteTexture, std::string& error);
    void Destroy();
    void SetOptions(const MeshPassOptions& options);
    /// Draws the frame's meshes into the bound framebuffer (width × height pixels) and counts them.
    void Draw(const RenderFrame& frame, int width, int height, RenderStats& stats);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ot
