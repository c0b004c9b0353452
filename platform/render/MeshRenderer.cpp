/*
 * Registers the mesh with the render system while enabled and works out its tinted colour.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/render/RenderSystem.h"

namespace ot {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("textureScale", &MeshRenderer::textureScale)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

Color MeshRenderer::DrawnColor() const {
    if (tint.a <= 0.0f) return color;
    Color c = color.Lerp(tint, std::min(tint.a, 1.0f));
    // The tint's alpha is only a blend weight, capped at 1, so the opacity is restored from
    // `color`. A tint alpha of 0 or less skips the blend.
    c.a = color.a;
    return c;
}

void MeshRenderer::OnEnable() {
    RenderSystem::Get().Add(this);
}
void MeshRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

}  // namespace ot
