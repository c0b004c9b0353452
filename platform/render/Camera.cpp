/*
 * Registers a camera with the render system while it is enabled, and derives the matrices that map
 * between world and screen from its transform and lens fields. They are worked out afresh on each
 * call, so a moved object or changed field counts at once. WorldToScreenPoint applies projection
 * times view and ScreenPointToRay inverts that same product, so the two agree on where a pixel
 * lies.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"

namespace ot {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("clearColor", &Camera::clearColor);
}

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::Find();
    return rs != nullptr ? rs->mainCamera() : nullptr;
}

void Camera::OnEnable() {
    RenderSystem::Get().Add(this);
}
void Camera::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

float Camera::aspect() const {
    const int w = Screen::width();
    const int h = Screen::height();
    return h > 0 && w > 0 ? static_cast<float>(w) / static_cast<float>(h) : 16.0f / 9.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The object's scale is left out, so a scaled rig cannot distort the view. A point 5 units
    // ahead has z = 5 after the inverse and -5 after the flip, the side GL looks towards.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    const float nearZ = std::max(nearClip, 1e-3f);
    // Keeps the depth range from collapsing: near 0 and far 0 become 0.001 and 0.002.
    const float farZ = std::max(farClip, nearZ + 1e-3f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad;
    return glm::perspective(fov, aspect(), nearZ, farZ);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1.0f);
    const float depth = glm::dot(world - transform().position(), transform().forward());
    // Avoids dividing by zero for a point level with the camera. A negative w is kept, so points
    // behind come out mirrored and the negative depth tells them apart.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::height()), depth};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    const Vec2 ndc(screen.x / w * 2.0f - 1.0f, screen.y / h * 2.0f - 1.0f);
    const Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    Vec4 nearPoint = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = Vec3(nearPoint);
    ray.direction = math::SafeNormalize(Vec3(farPoint - nearPoint));
    return ray;
}

}  // namespace ot
