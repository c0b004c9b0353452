// The sky and the fog on the real renderer, offscreen: a gradient behind the meshes from the sky's
// colour overhead to the fog's at the horizon, the fog turning towards the sun's glow on its side,
// and nothing of it over the meshes.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "support/EngineTest.h"
#include "support/OffscreenGlTest.h"

namespace ot::test {
namespace {

class GlSkyTest : public OffscreenGlTest {
protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(engine().LoadSceneNow("render_scene"));
    }

    /// The frame's colour (0..1) at a screen point, lower-left origin.
    Vec3 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(h_ - 1 - y) * static_cast<std::size_t>(w_) + x) * 4;
        return Vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f;
    }
    void Draw() {
        Step(2);
        pixels_.clear();
        ASSERT_TRUE(gl_->ReadFrame(pixels_, w_, h_));
    }
    /// The camera 2 units up, level, looking along the yaw (degrees; the sun shines towards +z).
    static void LookLevel(float yaw) {
        Transform& cam = GameObject::Find("Camera")->transform();
        cam.SetPosition({0, 2, 0});
        cam.SetEulerAngles({0, yaw, 0});
    }

    std::vector<std::uint8_t> pixels_;
    int w_ = 0;
    int h_ = 0;
};

const Vec3 kSky(0.2f, 0.4f, 0.9f);
const Vec3 kFog(0.9f, 0.9f, 0.8f);
const Vec3 kGlow(1.0f, 0.5f, 0.1f);

RenderEnvironment Environment(bool sky, float glow) {
    RenderEnvironment env;
    env.ambientColor = Color{0.3f, 0.3f, 0.3f, 1.0f};
    env.fog = true;
    env.fogColor = Color{kFog.x, kFog.y, kFog.z, 1.0f};
    env.fogStart = 5.0f;
    env.fogEnd = 20.0f;
    env.sky = sky;
    env.skyColor = Color{kSky.x, kSky.y, kSky.z, 1.0f};
    env.sunGlowColor = Color{kGlow.x, kGlow.y, kGlow.z, glow};
    return env;
}

TEST_F(GlSkyTest, the_sky_fades_from_its_colour_overhead_to_the_fog_at_the_horizon_and_stays_off_the_meshes) {
    GameObject* crate = GameObject::Find("Crate");
    crate->SetActive(false);
    GameObject::Find("Ground")->SetActive(false);  // nothing but sky: its lower half is below the horizon
    LookLevel(-90);                                // across the sun's path, away from its glow
    Camera::main()->fieldOfView = 90.0f;
    RenderSettings::SetCurrent(Environment(true, 0.0f));
    Draw();
    const Vec3 top = At(160, 236);    // about 44° up
    const Vec3 above = At(160, 121);  // just above the horizon
    const Vec3 below = At(160, 40);   // well below it
    EXPECT_LT(glm::length(top - kSky), glm::length(above - kSky) - 0.3f) << "high up, the sky's own colour";
    EXPECT_LT(glm::length(above - kFog), 0.06f) << "at the horizon, the fog's";
    EXPECT_LT(glm::length(below - kFog), 0.02f) << "below it, the haze of the horizon";

    RenderSettings::SetCurrent(Environment(false, 0.0f));
    Draw();
    EXPECT_LT(glm::length(At(160, 236) - At(160, 40)), 0.01f) << "without a sky, the clear colour everywhere";
    EXPECT_LT(glm::length(At(160, 236) - Vec3(0.1f, 0.1f, 0.6f)), 0.02f);

    // A mesh in front keeps its own colour: the sky is drawn only where nothing else is.
    crate->SetActive(true);
    crate->transform().SetPosition({-4, 2, 0});  // 4 units ahead, filling the middle
    RenderSettings::SetCurrent(Environment(false, 0.0f));
    Draw();
    const Vec3 own = At(160, 120);
    RenderSettings::SetCurrent(Environment(true, 0.0f));
    Draw();
    EXPECT_LT(glm::length(At(160, 120) - own), 0.01f);
}

TEST_F(GlSkyTest, far_ground_fades_into_the_sky_behind_it_and_the_sky_glows_round_the_sun) {
    // A ground that reaches far: 25 units ahead lies deep in the fog, 5.5 units ahead hardly.
    GameObject::Find("Ground")->transform().SetLocalScale({20, 1, 20});
    GameObject::Find("Crate")->SetActive(false);
    Transform& cam = GameObject::Find("Camera")->transform();
    cam.SetPosition({0, 2, 0});
    RenderSettings::SetCurrent(Environment(true, 0.0f));
    cam.SetEulerAngles({20, 90, 0});
    Draw();
    EXPECT_GT(glm::length(At(160, 120) - kFog), 0.2f) << "near ground keeps its own colour";
    cam.SetEulerAngles({4.6f, 90, 0});
    Draw();
    const Vec3 far = At(160, 120);
    const Vec3 horizon = At(160, 140);  // the sky a degree above the horizon, over the ground's far edge
    EXPECT_LT(glm::length(far - kFog), 0.03f) << "far ground takes the fog's colour";
    EXPECT_LT(glm::length(far - horizon), 0.12f) << "the sky low over it is nearly the same: no seam";

    // The sun stands 45° up behind the camera's back when it looks along +z (the light goes that way).
    const auto skyAt30 = [&](float yaw, float glow) {
        cam.SetEulerAngles({-30, yaw, 0});
        RenderSettings::SetCurrent(Environment(true, glow));
        Draw();
        return At(160, 120);
    };
    const Vec3 plain = skyAt30(180, 0.0f);
    const Vec3 intoSun = skyAt30(180, 0.8f);
    const Vec3 awayFromSun = skyAt30(0, 0.8f);
    EXPECT_LT(glm::length(intoSun - kGlow), glm::length(plain - kGlow) - 0.2f) << "towards the sun it glows";
    EXPECT_LT(glm::length(awayFromSun - plain), 0.02f) << "away from it the sky keeps its colour";
}

}  // namespace
}  // namespace ot::test
