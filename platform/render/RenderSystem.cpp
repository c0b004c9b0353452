/*
 * Keeps non-owning lists of the enabled cameras, lights and renderers and turns them into one
 * RenderFrame for the backend each frame. Components join and leave through Add and Remove;
 * OnRender advances particles, builds the scene, then the overlays, and draws last. BuildFrame
 * runs Track on each mesh renderer before copying it, so the settled flag in the frame is current.
 * Track and Remove both cause a new settledVersion_ when the set of settled shadow casters
 * changes.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalSet.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSettings.h"

namespace ot {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveKeepOrder(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
/// Process-wide, so two render systems never hand out the same version.
std::uint64_t NextSettledVersion() {
    // The count is raised before it is returned, so the first version is 1, and calls from several
    // threads still get different numbers.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}
}  // namespace

RenderSystem::RenderSystem() : settledVersion_(NextSettledVersion()) {
    RenderSettings::ResetToDefaults();
}
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Find() {
    Engine* e = Engine::TryGet();
    return e != nullptr ? e->GetSystem<RenderSystem>() : nullptr;
}

RenderSystem& RenderSystem::Get() {
    return Engine::Get().GetOrAddSystem<RenderSystem>();
}

// Cameras and lights keep their enabling order (the first is "main"); renderers need no order.
void RenderSystem::Add(Camera* camera) {
    AddOnce(cameras_, camera);
}
void RenderSystem::Remove(Camera* camera) {
    RemoveKeepOrder(cameras_, camera);
}
void RenderSystem::Add(Light* light) {
    AddOnce(lights_, light);
}
void RenderSystem::Remove(Light* light) {
    RemoveKeepOrder(lights_, light);
}
void RenderSystem::Add(MeshRenderer* renderer) {
    // A duplicate must leave before the resets below: clearing settled_ on a registered renderer
    // would take it out of the settled set without a new version.
    if (renderer == nullptr || std::find(meshes_.begin(), meshes_.end(), renderer) != meshes_.end()) return;
    renderer->settled_ = false;
    renderer->seenMesh_ = PrimitiveMesh::Count;  // seen as changed when next built
    meshes_.push_back(renderer);
}
void RenderSystem::Remove(MeshRenderer* renderer) {
    RemoveKeepOrder(meshes_, renderer);
    // Reads the renderer, so it must still be alive here. seenCastShadows_ is the flag as last
    // built, which is what the settled set reflects; castShadows may have been switched since.
    if (renderer != nullptr && renderer->settled_) {
        renderer->settled_ = false;
        if (renderer->seenCastShadows_) settledVersion_ = NextSettledVersion();
    }
}
void RenderSystem::ReserveParticles(std::size_t count) {
    // Counts from capacity, not size, so calls add up: with room for 8 and 5 in use, a count of 4
    // asks for room for 12.
    particles_.reserve(particles_.capacity() + count);
}

void RenderSystem::Add(ParticleSystem* particles) {
    AddOnce(particles_, particles);
}
void RenderSystem::Remove(ParticleSystem* particles) {
    RemoveKeepOrder(particles_, particles);
}
void RenderSystem::Add(LineRenderer* line) {
    AddOnce(lines_, line);
}
void RenderSystem::Remove(LineRenderer* line) {
    RemoveKeepOrder(lines_, line);
}

void RenderSystem::Add(DecalSet* decals) {
    AddOnce(decals_, decals);
}
void RenderSystem::Remove(DecalSet* decals) {
    RemoveKeepOrder(decals_, decals);
}

void RenderSystem::OnRender() {
    const float dt = Time::deltaTime();
    // Comes before the build so billboards show this frame's positions. The loop walks the live
    // list, so Simulate must not add or remove particle systems.
    for (ParticleSystem* p : particles_) p->Simulate(dt);
    RenderBackend& backend = Graphics::backend();
    if (backend.drawsScene()) {
        BuildFrame();
    } else {
        frame_.Clear();
    }
    overlay_.Clear();
    Graphics::BuildOverlays(overlay_);
    frame_.overlay = &overlay_;
    backend.DrawFrame(frame_);
}

const RenderFrame& RenderSystem::BuildFrame() {
    frame_.Clear();
    frame_.environment = RenderSettings::current();
    frame_.overlay = &overlay_;
    Camera* cam = mainCamera();
    if (cam != nullptr) {
        CameraView& v = frame_.camera;
        v.valid = true;
        v.view = cam->viewMatrix();
        v.projection = cam->projectionMatrix();
        v.position = cam->transform().position();
        v.forward = cam->transform().forward();
        v.nearClip = cam->nearClip;
        v.farClip = cam->farClip;
        v.fieldOfView = cam->fieldOfView;
        v.aspect = cam->aspect();
        v.clearColor = cam->clearColor;
    }
    if (Light* light = mainLight()) {
        LightView& l = frame_.light;
        l.present = true;
        l.direction = light->direction();
        l.color = light->color;
        l.intensity = light->intensity;
        l.shadows = light->shadows;
        l.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    }
    frame_.meshes.reserve(meshes_.size());
    const std::uint64_t now = Time::frameCount();
    // Suppose kSettleFrames were 30 and the last admission was at frame 100. The gate opens at
    // 130. A renderer still since 105 joins at 135 if nobody joined before; if another joined at
    // 130, it waits until 160.
    const bool admit = now >= lastAdmission_ + static_cast<std::uint64_t>(render_config::kSettleFrames);
    bool admitted = false;
    bool changed = false;
    for (MeshRenderer* m : meshes_) {
        // The |= does not short-circuit, so every renderer is tracked even after one has reported
        // a change.
        changed |= Track(*m, now, admit, admitted);
        frame_.meshes.push_back({m->transform().localToWorldMatrix(), m->DrawnColor(), m->texture.get(), m->mesh,
                                 m->castShadows, m->receiveShadows, m->settled_, std::max(m->textureScale, 0.0f)});
    }
    if (admitted) lastAdmission_ = now;
    if (changed) settledVersion_ = NextSettledVersion();
    frame_.settledVersion = settledVersion_;
    // Billboards need the camera's axes and strips its position, so this part is skipped without a
    // camera; meshes are still tracked and listed.
    if (cam != nullptr) {
        const Transform& ct = cam->transform();
        const Vec3 right = ct.right();
        const Vec3 up = ct.up();
        for (const ParticleSystem* p : particles_) p->AppendBillboards(frame_, right, up);
        for (const LineRenderer* l : lines_) l->AppendStrip(frame_, ct.position());
        for (const DecalSet* d : decals_) d->AppendQuads(frame_);
    }
    return frame_;
}

bool RenderSystem::Track(MeshRenderer& m, std::uint64_t now, bool admit, bool& admitted) {
    const Transform& t = m.transform();
    const bool same =
        t.worldVersion() == m.seenWorldVersion_ && m.mesh == m.seenMesh_ && m.castShadows == m.seenCastShadows_;
    if (!same) {
        // Stored even when the matrix proves equal, so one rewrite costs one matrix comparison,
        // not one every frame.
        m.seenWorldVersion_ = t.worldVersion();
        // A pose written again unchanged (a script that sets it every frame) still counts as still.
        const Mat4& model = t.localToWorldMatrix();
        if (model != m.seenModel_ || m.mesh != m.seenMesh_ || m.castShadows != m.seenCastShadows_) {
            const bool wasCaster = m.seenCastShadows_;
            m.seenModel_ = model;
            m.seenMesh_ = m.mesh;
            m.seenCastShadows_ = m.castShadows;
            m.changedFrame_ = now;
            if (m.settled_) {
                m.settled_ = false;
                // Both flags count: a settled caster that stops casting must also leave the
                // settled shadows.
                return wasCaster || m.castShadows;
            }
            return false;
        }
    }
    if (!m.settled_ && admit && now >= m.changedFrame_ + static_cast<std::uint64_t>(render_config::kSettleFrames)) {
        m.settled_ = true;
        admitted = true;
        return m.castShadows;
    }
    return false;
}

}  // namespace ot
