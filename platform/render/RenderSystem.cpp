#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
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
}  // namespace

RenderSystem::RenderSystem() {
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
    AddOnce(meshes_, renderer);
}
void RenderSystem::Remove(MeshRenderer* renderer) {
    RemoveKeepOrder(meshes_, renderer);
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

void RenderSystem::OnRender() {
    const float dt = Time::deltaTime();
    for (ParticleSystem* p : particles_)
        p->Simulate(dt);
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
    for (const MeshRenderer* m : meshes_) {
        frame_.meshes.push_back({m->transform().localToWorldMatrix(), m->color, m->texture.get(), m->mesh,
                                 m->castShadows, m->receiveShadows});
    }
    if (cam != nullptr) {
        const Transform& ct = cam->transform();
        const Vec3 right = ct.right();
        const Vec3 up = ct.up();
        for (const ParticleSystem* p : particles_)
            p->AppendBillboards(frame_, right, up);
        for (const LineRenderer* l : lines_)
            l->AppendStrip(frame_, ct.position());
    }
    return frame_;
}

}  // namespace ot
