#pragma once
// What the render system hands a backend each frame: the view, the light, the environment, the
// meshes to draw, the effect triangles (particles, lines) and the interface overlay.

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/UiDrawList.h"

namespace ot {

class Sprite;

/// The camera as matrices (GL conventions: right-handed view, clip z in [-1, 1]).
struct CameraView {
    bool valid = false;  // false: no camera, only the clear colour and the overlay are drawn
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float fieldOfView = 60.0f;
    float aspect = 16.0f / 9.0f;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// The directional light; absent means ambient light only.
struct LightView {
    bool present = false;
    Vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    Color color = Color::White();
    float intensity = 1.0f;
    bool shadows = false;
    float shadowStrength = 1.0f;
};

/// One primitive to draw: world matrix, tint, optional texture, shadow flags.
struct MeshDraw {
    Mat4 model{1.0f};
    Color color = Color::White();
    const Sprite* texture = nullptr;
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Pose, mesh and shadow flag have held for a while: a backend may keep its shadow in a cache
    /// for as long as RenderFrame::settledVersion stays the same.
    bool settled = false;
    /// World units per repeat of the texture, laid over the world (top faces by x and z, upright
    /// faces by x + z and y); 0: each face's own 0..1 coordinates.
    float textureScale = 0.0f;
};

/// A vertex of the unlit, alpha-blended effect pass (particles and lines), in world space.
struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    std::uint32_t rgba;
};

/// A run of effect triangles drawn with one texture; null texture means the built-in soft disc
/// (particles) or plain white (lines).
struct EffectBatch {
    const Sprite* texture = nullptr;
    bool softDisc = false;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// Built by the render system; every vector keeps its capacity from frame to frame.
struct RenderFrame {
    CameraView camera;
    LightView light;
    RenderEnvironment environment;
    std::vector<MeshDraw> meshes;
    /// Changes whenever a mesh joins or leaves the settled ones or a settled one changes; never
    /// repeats within a process, so a cache keyed on it cannot mistake another scene's for its own.
    std::uint64_t settledVersion = 0;
    std::vector<EffectVertex> effectVertices;
    std::vector<std::uint32_t> effectIndices;
    std::vector<EffectBatch> effects;
    const UiDrawList* overlay = nullptr;

    void Clear() {
        camera = {};
        light = {};
        meshes.clear();
        settledVersion = 0;
        effectVertices.clear();
        effectIndices.clear();
        effects.clear();
        overlay = nullptr;
    }
};

}  // namespace ot
