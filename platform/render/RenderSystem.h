#pragma once
// The render stage of the frame: knows every camera, light and renderer, simulates particles,
// builds the frame and hands it to the installed backend (Graphics::backend()).

#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/UiDrawList.h"

namespace ot {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class LineRenderer;
class DecalSet;

/// Installed on first use (components register with it when they are enabled). Each frame, in
/// OnRender: particles advance by the frame's game time; if the backend draws the scene, the
/// scene part of the frame is built; the overlays always fill the interface draw list (so the
/// interface lays out headless too); then the backend draws.
///
/// Building the frame also tells still renderers from moving ones: a renderer whose world pose,
/// mesh and shadow flag held for render_config::kSettleFrames frames is marked settled (newly
/// still ones join together, at most that often); moving, changing, disabling or destroying a
/// settled renderer unsettles it at once. The frame's settledVersion changes with every such step.
class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    /// The running engine's render system, or null when none is installed.
    static RenderSystem* Find();
    /// The running engine's render system, installing it on first use.
    static RenderSystem& Get();

    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Light* light);
    void Remove(Light* light);
    void Add(MeshRenderer* renderer);
    void Remove(MeshRenderer* renderer);
    /// Makes room for `count` more particle systems than there is room for now, so that many
    /// enabled together later allocate nothing (pools of effects call it as they fill).
    void ReserveParticles(std::size_t count);
    void Add(ParticleSystem* particles);
    void Remove(ParticleSystem* particles);
    void Add(LineRenderer* line);
    void Remove(LineRenderer* line);
    void Add(DecalSet* decals);
    void Remove(DecalSet* decals);

    Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
    Light* mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }
    std::size_t meshRendererCount() const { return meshes_.size(); }
    /// The settled version of the last frame built.
    std::uint64_t settledVersion() const { return settledVersion_; }

    void OnRender() override;
    /// Fills the frame from the current scene as the backend would get it (tests call it too).
    const RenderFrame& BuildFrame();
    const RenderFrame& frame() const { return frame_; }
    const UiDrawList& overlay() const { return overlay_; }

private:
    /// Updates what is known of a renderer's stillness; true when the settled casters changed.
    bool Track(MeshRenderer& renderer, std::uint64_t frame, bool admit, bool& admitted);

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<ParticleSystem*> particles_;
    std::vector<LineRenderer*> lines_;
    std::vector<DecalSet*> decals_;
    RenderFrame frame_;
    UiDrawList overlay_;
    std::uint64_t settledVersion_;
    std::uint64_t lastAdmission_ = 0;
};

}  // namespace ot
