#pragma once
// Draws one primitive mesh on its object, scaled by the object's transform.

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// Shown while enabled on an active object; disabling it hides the mesh and nothing else.
class MeshRenderer : public Behaviour {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Color color = Color::White();
    std::shared_ptr<Sprite> texture;  // "Textures/x", optional; multiplied by the colour
    /// World units per repeat of the texture laid over the world, so long streets and walls tile
    /// it evenly; 0: stretched once over each face.
    float textureScale = 0.0f;
    bool castShadows = true;
    bool receiveShadows = true;
    /// A colour laid over `color` (a hit flash): rgb is the colour, a how much of it shows (0: none).
    Color tint{1.0f, 1.0f, 1.0f, 0.0f};

    static void Reflect(TypeBuilder<MeshRenderer>& t);

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    void SetMesh(PrimitiveMesh m) { mesh = m; }
    void SetTexture(std::shared_ptr<Sprite> sprite) { texture = std::move(sprite); }
    /// The colour drawn: `color` with the tint laid over it.
    Color DrawnColor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    // What the render system last saw, to tell renderers that stand still from moving ones.
    Mat4 seenModel_{0.0f};
    std::uint64_t changedFrame_ = 0;
    std::uint32_t seenWorldVersion_ = 0;
    PrimitiveMesh seenMesh_ = PrimitiveMesh::Count;
    bool seenCastShadows_ = false;
    bool settled_ = false;
};

}  // namespace ot
