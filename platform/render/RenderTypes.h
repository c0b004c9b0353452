#pragma once
// Registration of the renderer's components and the image loader.

namespace ot {

/// Registers Camera, Light, RenderSettings, MeshRenderer, ParticleSystem, LineRenderer and the
/// sprite loader ("Textures/x" → Textures/x.png). Safe to call more than once.
void RegisterRenderTypes();

}  // namespace ot
