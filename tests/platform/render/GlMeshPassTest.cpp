// The mesh pass's savings, offscreen on Mesa's software GL: with them the picture is the one drawn
// without them (within a pixel where a speck is left out), and meshes outside the view are not drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "support/EngineTest.h"
#include "support/OffscreenGlTest.h"

namespace ot::test {
namespace {

constexpr MeshPassOptions kNoSavings{.weldedCasters = false, .dropSpecks = false};

class GlMeshPassTest : public OffscreenGlTest {
protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped()) return;
        GameObject& cam = Make("Camera");
        cam.AddComponent<Camera>().farClip = 200.0f;
        camera_ = &cam.transform();
        GameObject& sun = Make("Sun");
        sun.transform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<Light>().shadows = true;
        Part("Ground", PrimitiveMesh::Plane, {0, 0, 0}, {20, 1, 20}, {}, {0.4f, 0.6f, 0.3f, 1}).castShadows = false;
    }

    MeshRenderer& Part(const char* name, PrimitiveMesh mesh, Vec3 at, Vec3 scale, Vec3 euler, Color color) {
        GameObject& go = Make(name);
        go.transform().SetPosition(at);
        go.transform().SetLocalScale(scale);
        go.transform().SetEulerAngles(euler);
        MeshRenderer& m = go.AddComponent<MeshRenderer>();
        m.mesh = mesh;
        m.color = color;
        return m;
    }
    /// A figure as the roles are built: a body box, a head, two eyes and a limb.
    void Figure(const char* name, Vec3 at, float turn) {
        const Vec3 euler{0, turn, 0};
        const Quat q = glm::quat(glm::radians(euler));
        auto on = [&](Vec3 offset) { return at + q * offset; };
        Part(name, PrimitiveMesh::Box, on({0, 1.0f, 0}), {0.7f, 1.0f, 0.4f}, euler, {0.3f, 0.35f, 0.55f, 1});
        Part("head", PrimitiveMesh::Sphere, on({0, 1.75f, 0}), Vec3(0.45f), euler, {0.55f, 0.7f, 0.45f, 1});
        Part("eye", PrimitiveMesh::Sphere, on({-0.1f, 1.8f, 0.2f}), Vec3(0.08f), euler, {0.9f, 0.1f, 0.1f, 1});
        Part("eye", PrimitiveMesh::Sphere, on({0.1f, 1.8f, 0.2f}), Vec3(0.08f), euler, {0.9f, 0.1f, 0.1f, 1});
        Part("arm", PrimitiveMesh::Capsule, on({0.45f, 1.1f, 0}), {0.16f, 0.3f, 0.16f}, euler + Vec3(30, 0, 0),
             {0.55f, 0.7f, 0.45f, 1});
    }
    /// Draws a frame with the given savings and keeps its pixels and figures.
    std::vector<std::uint8_t> Draw(const MeshPassOptions& options, RenderStats* stats = nullptr) {
        gl_->SetMeshPassOptions(options);
        Step();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(gl_->ReadFrame(rgba, w, h));
        if (stats != nullptr) *stats = gl_->lastFrameStats();
        return rgba;
    }
    /// The pixel under a world point, as r, g, b; -1s off screen.
    std::array<int, 3> At(const std::vector<std::uint8_t>& rgba, const Vec3& world) const {
        const Vec3 s = Camera::main()->WorldToScreenPoint(world);
        const int x = static_cast<int>(s.x);
        const int y = 240 - 1 - static_cast<int>(s.y);
        if (x < 0 || y < 0 || x >= 320 || y >= 240 || rgba.empty()) return {-1, -1, -1};
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    Transform* camera_ = nullptr;
};

/// How many pixels differ between two frames by more than `tolerance` in some channel.
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance) {
    if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()) / 4);
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > tolerance) {
                ++n;
                break;
            }
        }
    }
    return n;
}

TEST_F(GlMeshPassTest, the_savings_draw_the_picture_drawn_without_them_from_every_side) {
    // Figures all round, turned every way, a stretched and tilted crate, a mirrored one and one the
    // camera passes beside.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.52f;
        Figure("figure", {std::cos(a) * (2.0f + static_cast<float>(i % 3)), 0, std::sin(a) * 3.0f},
               static_cast<float>(i) * 37.0f);
    }
    Part("crate", PrimitiveMesh::Box, {3, 0.8f, -2}, {2.5f, 0.6f, 1.2f}, {20, 35, -15}, {0.8f, 0.5f, 0.2f, 1});
    Part("mirrored", PrimitiveMesh::Box, {-3, 0.5f, 2}, {-1, 1, 1}, {0, 25, 0}, {0.2f, 0.6f, 0.8f, 1});
    Part("beside", PrimitiveMesh::Box, {0.5f, 1.5f, -5.5f}, {1, 3, 1}, {}, {0.7f, 0.7f, 0.7f, 1});
    struct View {
        Vec3 at, euler;
        const char* what;
    };
    for (const View& v : {View{{0, 9, -9}, {45, 0, 0}, "from above, as the rig looks"},
                          View{{7, 1.5f, 1}, {5, -100, 0}, "low from the side"},
                          View{{-0.5f, 1.2f, -6.5f}, {-10, 15, 0}, "among them, looking up past a crate"}}) {
        camera_->SetPosition(v.at);
        camera_->SetEulerAngles(v.euler);
        RenderStats off, on;
        const auto before = Draw(kNoSavings, &off);
        const auto after = Draw({}, &on);
        EXPECT_EQ(Differing(before, after, 0), 0) << v.what;
        EXPECT_EQ(on.meshInstances, off.meshInstances) << v.what << ": nothing here is smaller than a pixel";
        EXPECT_EQ(on.shadowTriangles, off.shadowTriangles) << v.what << ": the same casters over fewer corners";
    }
}

TEST_F(GlMeshPassTest, a_far_figure_is_still_drawn_without_the_parts_smaller_than_a_pixel) {
    camera_->SetPosition({0, 3, -6});
    camera_->SetEulerAngles({8, 0, 0});
    Figure("near", {-1.5f, 0, 0}, 180);
    Figure("far", {4, 0, 60}, 180);  // its eyes are a fifth of a pixel across, its body four pixels
    RenderStats off, on;
    const auto before = Draw(kNoSavings, &off);
    const auto after = Draw({}, &on);
    EXPECT_EQ(on.meshInstances, off.meshInstances - 2) << "the far figure's eyes are left out";
    for (const auto* frame : {&before, &after}) {
        const auto far = At(*frame, {4, 1.0f, 59.8f});
        EXPECT_LT(far[0], far[2]) << "the far figure's blue body is still drawn, not the green ground behind it";
    }
    const auto eye = At(before, {-1.6f, 1.8f, -0.24f});
    EXPECT_GT(eye[0], eye[1]) << "the near figure's red eye";
    EXPECT_EQ(eye, At(after, {-1.6f, 1.8f, -0.24f})) << "is drawn as before";
    EXPECT_LE(Differing(before, after, 2), 2) << "at most the pixels the far eyes touched";
}

TEST_F(GlMeshPassTest, meshes_outside_the_view_are_not_drawn_but_a_shadow_reaching_into_it_is) {
    camera_->SetPosition({0, 10, 0});
    camera_->SetEulerAngles({90, 0, 0});  // straight down: the ground within 7.7 units across, 5.8 along
    GameObject::Find("Sun")->transform().SetEulerAngles({25, -90, 0});  // low, shining towards -x
    RenderStats empty;
    Draw({}, &empty);
    Part("behind", PrimitiveMesh::Box, {0, 1, -20}, {1, 2, 1}, {}, {0.8f, 0.1f, 0.1f, 1});
    Part("far beyond", PrimitiveMesh::Sphere, {0, 1, 150}, Vec3(3), {}, {0.8f, 0.1f, 0.1f, 1});
    RenderStats culled;
    const auto without = Draw({}, &culled);
    EXPECT_EQ(culled.meshInstances, empty.meshInstances) << "neither is drawn";
    EXPECT_EQ(culled.shadowInstances, empty.shadowInstances) << "nor casts into the view";

    // A pillar right of the view whose shadow, six units long, falls into it.
    Part("pillar", PrimitiveMesh::Box, {11, 1.5f, 0}, {1, 3, 1}, {}, {0.8f, 0.1f, 0.1f, 1});
    RenderStats tower;
    const auto with = Draw({}, &tower);
    EXPECT_EQ(tower.meshInstances, empty.meshInstances) << "the pillar is out of the view";
    EXPECT_EQ(tower.shadowInstances, empty.shadowInstances + 1) << "but its shadow is drawn";
    EXPECT_GT(Differing(without, with, 8), 100) << "and darkens the ground in the view";
}

TEST_F(GlMeshPassTest, flat_layers_show_the_top_one_and_what_stands_on_them_shows_over_them) {
    camera_->SetPosition({0, 9, -6});
    camera_->SetEulerAngles({55, 0, 0});
    // A road textured blue over the green ground, a paler strip of pavement laid a little higher
    // across it, a white mark on the road, and a red crate and a grey sphere standing on the road.
    auto blue = std::make_shared<Sprite>();
    blue->width = blue->height = 2;
    blue->pixels.assign(16, 255);
    for (std::size_t i = 0; i < 16; i += 4) blue->pixels[i] = blue->pixels[i + 1] = 40;
    MeshRenderer& road = Part("road", PrimitiveMesh::Box, {0, 0.01f, 0}, {4, 0.02f, 12}, {}, Color::White());
    road.texture = blue;
    road.textureScale = 2.0f;
    Part("pavement", PrimitiveMesh::Box, {0, 0.015f, 3}, {8, 0.03f, 1.5f}, {}, {0.8f, 0.75f, 0.6f, 1});
    Part("mark", PrimitiveMesh::Box, {0.8f, 0.03f, -1}, {0.3f, 0.02f, 1.5f}, {}, Color::White());
    Part("crate", PrimitiveMesh::Box, {-1, 0.5f, -1}, {1, 1, 1}, {}, {0.8f, 0.1f, 0.1f, 1});
    Part("ball", PrimitiveMesh::Sphere, {1, 0.5f, 1}, Vec3(0.8f), {}, {0.6f, 0.6f, 0.6f, 1});
    const auto frame = Draw({});
    const auto roadPixel = At(frame, {-1.2f, 0.02f, 1.0f});
    EXPECT_GT(roadPixel[2], roadPixel[0] + 40) << "the road shows its blue texture";
    const auto pavement = At(frame, {-1.2f, 0.03f, 3.0f});
    EXPECT_GT(pavement[0], pavement[2] + 20) << "the pavement lies over the road";
    const auto mark = At(frame, {0.8f, 0.04f, -1.0f});
    EXPECT_GT(std::min({mark[0], mark[1], mark[2]}), 150) << "the mark lies over the road";
    const auto crate = At(frame, {-1, 1.0f, -1});
    EXPECT_GT(crate[0], crate[1] + 60) << "the crate stands on the road";
    const auto ball = At(frame, {1, 0.9f, 1});
    EXPECT_LT(std::abs(ball[0] - ball[2]), 12) << "the grey ball stands on the road";
    const auto ground = At(frame, {3.5f, 0.0f, -1});
    EXPECT_GT(ground[1], ground[2] + 20) << "the green ground beside the road";
}

}  // namespace
}  // namespace ot::test
