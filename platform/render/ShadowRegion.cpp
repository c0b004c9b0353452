#include "platform/render/ShadowRegion.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderConfig.h"
#include "platform/render/RenderFrame.h"

namespace ot {

using namespace render_config;

std::array<Vec3, 8> ShadowRegion::SliceCorners(const CameraView& cam, float nearD, float farD) {
    const float t = std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
    const Mat4 invView = glm::inverse(cam.view);
    std::array<Vec3, 8> corners{};
    std::size_t k = 0;
    for (float d : {nearD, farD}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners[k++] = Vec3(invView * Vec4(sx * t * d * cam.aspect, sy * t * d, -d, 1.0f));
            }
        }
    }
    return corners;
}

bool ShadowRegion::Update(const CameraView& cam, const Vec3& lightDirection, int mapSize) {
    const Vec3 dir = math::SafeNormalize(lightDirection);
    if (!valid_ || dir != direction_) {
        direction_ = dir;
        const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        lightView_ = glm::lookAt(Vec3(0.0f), dir, up);
        valid_ = false;
    }
    const float farD = std::max(std::min(cam.farClip, kShadowDistance), 1e-3f);
    const float nearD = std::clamp(cam.nearClip, 0.0f, farD);
    Vec3 lo(1e30f);
    Vec3 hi(-1e30f);
    for (const Vec3& c : SliceCorners(cam, nearD, farD)) {
        const Vec3 p(lightView_ * Vec4(c, 1.0f));
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return false;  // a degenerate camera: keep whatever box there is
        }
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec2 need(hi.x - lo.x, hi.y - lo.y);
    // What a fresh fit would keep: whole units, so the size holds while the camera only travels.
    const Vec2 size = glm::max(glm::ceil(need + 2.0f * kShadowCacheMargin), Vec2(1.0f));
    if (valid_) {
        const bool inside =
            lo.x >= lo_.x && lo.y >= lo_.y && lo.z >= lo_.z && hi.x <= hi_.x && hi.y <= hi_.y && hi.z <= hi_.z;
        // A box much larger than needed (the view narrowed) wastes texels.
        const bool loose =
            hi_.x - lo_.x > size.x + 2.0f * kShadowCacheMargin || hi_.y - lo_.y > size.y + 2.0f * kShadowCacheMargin;
        if (inside && !loose) return false;
    }
    const Vec2 texel = size / static_cast<float>(std::max(mapSize, 2));
    const Vec2 mid = glm::floor(Vec2(lo.x + hi.x, lo.y + hi.y) * 0.5f / texel) * texel;
    lo_ = Vec3(mid - size * 0.5f, lo.z - kShadowCacheMargin);
    hi_ = Vec3(mid + size * 0.5f, hi.z + kShadowCacheMargin);
    texelSize_ = std::max(texel.x, texel.y);
    // The box reaches further towards the light, so tall casters outside the view still cast into it.
    const Mat4 projection = glm::ortho(lo_.x, hi_.x, lo_.y, hi_.y, -(hi_.z + kShadowBackoff), -lo_.z);
    lightViewProjection_ = projection * lightView_;
    volume_ = Frustum::FromMatrix(lightViewProjection_);
    valid_ = true;
    ++fits_;
    return true;
}

}  // namespace ot
