// The shadow map's box: it covers the shadowed part of the view wherever the camera goes, is kept
// while the camera travels less than the margin, and its texels stay on one world grid.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/Camera.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShadowRegion.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

constexpr int kMapSize = 1024;

class ShadowRegionTest : public EngineTest {
protected:
    void RegisterTypes() override { RegisterRenderTypes(); }
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& go = Make("rig");
        go.transform().SetEulerAngles({68, 0, 0});
        camera_ = &go.AddComponent<Camera>();
        camera_->fieldOfView = 55.0f;
    }
    const CameraView& ViewFrom(const Vec3& position) {
        camera_->transform().SetPosition(position);
        return RenderSystem::Get().BuildFrame().camera;
    }
    static bool Covers(const ShadowRegion& r, const CameraView& v) {
        const float farD = std::min(v.farClip, render_config::kShadowDistance);
        for (const Vec3& c : ShadowRegion::SliceCorners(v, v.nearClip, farD)) {
            const Vec4 p = r.lightViewProjection() * Vec4(c, 1.0f);
            if (std::abs(p.x) > 1.0001f || std::abs(p.y) > 1.0001f || std::abs(p.z) > 1.0001f) return false;
        }
        return true;
    }
    /// Where a world point falls inside its map texel (0..1 on each axis).
    static Vec2 TexelFraction(const ShadowRegion& r, const Vec3& world) {
        const Vec4 p = r.lightViewProjection() * Vec4(world, 1.0f);
        const Vec2 texels = (Vec2(p) * 0.5f + 0.5f) * static_cast<float>(kMapSize);
        return texels - glm::floor(texels);
    }

    Camera* camera_ = nullptr;
};

TEST_F(ShadowRegionTest, the_box_is_kept_within_the_margin_refitted_beyond_and_always_covers_the_view) {
    const Vec3 sun = math::FromEuler({52, -35, 0}) * math::kForward;
    ShadowRegion region;
    ASSERT_TRUE(region.Update(ViewFrom({0, 9.5f, -53}), sun, kMapSize)) << "the first update fits a box";
    EXPECT_GT(region.texelSize(), 0.0f);
    const Vec3 anchor(1.234f, 0.0f, -40.567f);
    const Vec2 fraction = TexelFraction(region, anchor);

    // Walking north in small steps, as the rig follows the player.
    int refits = 0;
    float sinceRefit = 0.0f;
    float longestKept = 0.0f;
    for (int step = 1; step <= 400; ++step) {
        const CameraView& v = ViewFrom({0.0f, 9.5f, -53.0f + 0.05f * static_cast<float>(step)});
        if (region.Update(v, sun, kMapSize)) {
            ++refits;
            sinceRefit = 0.0f;
            const Vec2 now = TexelFraction(region, anchor);
            EXPECT_NEAR(now.x, fraction.x, 2e-2f) << "texels stay on the same world grid";
            EXPECT_NEAR(now.y, fraction.y, 2e-2f);
        } else {
            sinceRefit += 0.05f;
            longestKept = std::max(longestKept, sinceRefit);
        }
        ASSERT_TRUE(Covers(region, v)) << "step " << step;
    }
    EXPECT_GE(refits, 2) << "20 units of travel leave the box";
    EXPECT_LE(refits, 10);
    EXPECT_GE(longestKept, render_config::kShadowCacheMargin * 0.5f) << "a box holds for part of the margin at least";

    // A turned sun or a turned camera fits a new box; a degenerate camera keeps the old one.
    EXPECT_TRUE(region.Update(ViewFrom({0, 9.5f, -33}), math::FromEuler({60, -35, 0}) * math::kForward, kMapSize));
    camera_->transform().SetEulerAngles({68, 90, 0});
    EXPECT_TRUE(region.Update(ViewFrom({0, 9.5f, -33}), math::FromEuler({60, -35, 0}) * math::kForward, kMapSize));
    EXPECT_TRUE(Covers(region, RenderSystem::Get().frame().camera));
    CameraView broken = RenderSystem::Get().frame().camera;
    broken.view[3][0] = std::numeric_limits<float>::quiet_NaN();
    const int fits = region.fits();
    EXPECT_FALSE(region.Update(broken, math::FromEuler({60, -35, 0}) * math::kForward, kMapSize));
    EXPECT_EQ(region.fits(), fits);
}

}  // namespace
}  // namespace ot::test
