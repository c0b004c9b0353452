// The render system with the null backend: cameras, what a frame holds, particles over time,
// lines, and overlays laid out headless.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/serialize/SceneLoader.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Checks the render system through what it leaves on the CPU: screen coordinates, the meshes,
// light and effect vertices of a frame, particle counts and overlay indices. A test makes objects
// on the fixture, advances time with Step or RunFor, then calls BuildFrame itself and reads the
// result. The frame is handed back by reference from the one render system, so values are read
// before the next build. Settling is counted in built frames, which is why that test pairs each
// Step with one BuildFrame.
class RenderSystemTest : public EngineTest {
protected:
    // The scene text in a later test names its components as strings, so the render types are
    // registered for the loader to find them.
    void RegisterTypes() override { RegisterRenderTypes(); }

    // Angles are in degrees, and a positive x angle tilts the view down. The transform is set
    // before the camera is added, and the returned component belongs to its object.
    Camera& MakeCamera(const std::string& name, const Vec3& position, const Vec3& euler) {
        GameObject& go = Make(name);
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
    // The system is filled in while still on its own and only then attached, so the object
    // receives it with its settings complete.
    ParticleSystem& MakeParticles(bool loop, float duration, float rate, int burst, float lifetime) {
        GameObject& go = Make("fx");
        auto ps = std::make_unique<ParticleSystem>();
        ps->SetLoop(loop);
        ps->SetDuration(duration);
        ps->emissionRate = rate;
        ps->burstCount = burst;
        ps->startLifetime = lifetime;
        // Nothing is emitted until a test calls Play, so its times count from that call.
        ps->playOnAwake = false;
        return static_cast<ParticleSystem&>(go.AddComponent(std::move(ps)));
    }
};

TEST_F(RenderSystemTest, a_camera_maps_world_points_to_lower_left_pixels_and_back) {
    // Ten units up and ten back with a 45 degree tilt puts the origin on the view axis. It lands
    // in the middle of the 1280 x 720 screen, sqrt(10² + 10²) = 14.14 units away.
    Camera& cam = MakeCamera("cam", {0, 10, -10}, {45, 0, 0});
    const Vec3 target(0, 0, 0);
    const Vec3 centre = cam.WorldToScreenPoint(target);
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3f) << "z is the distance along the camera's forward";
    EXPECT_GT(cam.WorldToScreenPoint({2, 0, 0}).x, 640.0f) << "world +x is to the right";
    EXPECT_GT(cam.WorldToScreenPoint({0, 0, 2}).y, 360.0f) << "farther along +z is higher on screen";
    // The point is (0, 0, -10) from the camera; along the forward (0, -0.707, 0.707) that gives a
    // depth of about -7.07.
    EXPECT_LT(cam.WorldToScreenPoint({0, 10, -20}).z, 0.0f) << "behind the camera";

    for (const Vec3& p : {Vec3(3, 0, 1), Vec3(-4, 2, 5), Vec3(0.5f, -1, -2)}) {
        const Vec3 s = cam.WorldToScreenPoint(p);
        const Ray ray = cam.ScreenPointToRay(Vec2(s));
        const Vec3 toPoint = p - ray.origin;
        // With a unit direction, the length of the cross product is the distance from the point to
        // the ray's line. The tolerance grows with the distance to the point.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, toPoint)), 0.0f, 1e-3f * glm::length(toPoint))
            << "the ray through a point's pixel passes through the point";
        // The cross product is also zero for a ray pointing the opposite way, so the sign is
        // checked separately.
        EXPECT_GT(glm::dot(ray.direction, toPoint), 0.0f);
    }
}

TEST_F(RenderSystemTest, the_main_camera_is_the_first_enabled_one) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = MakeCamera("a", {}, {});
    Camera& b = MakeCamera("b", {}, {});
    EXPECT_EQ(Camera::main(), &a);
    // The order follows enabling, not creation: a drops out here and joins again after b.
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    a.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &b) << "re-enabling puts a camera behind the others";
    // Deactivating the object takes its camera out just as disabling the component does, which
    // leaves a as the only candidate.
    b.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &a);
}

TEST_F(RenderSystemTest, a_frame_holds_enabled_meshes_the_light_and_the_scene_from_a_file) {
    const char* text = R"({"objects": [
        {"name": "cam", "components": [{"type": "Camera", "fieldOfView": 50, "clearColor": "#102030"}]},
        {"name": "sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 0.5, "shadows": false}]},
        {"name": "pill", "position": [1, 2, 3], "scale": [2, 2, 2],
         "components": [{"type": "MeshRenderer", "mesh": "capsule", "color": [1, 0, 0, 1], "castShadows": false}]},
        {"name": "hidden", "components": [{"type": "MeshRenderer", "enabled": false}]}]})";
    // The text is loaded into a storage scene first, and its objects are then moved into the
    // engine's scene.
    Scene staging("t", Scene::Kind::Storage);
    ASSERT_TRUE(SceneLoader::LoadSceneText(text, "inline.json", staging));
    // The roots are kept in a separate list because the loop below moves those objects to another
    // scene while it walks them.
    const std::vector<Transform*> roots = staging.roots();
    for (Transform* r : roots) engine().scene().Adopt(r->gameObject());
    // Waking waits until every root has been adopted, so components wake with the whole set of
    // objects in the engine's scene.
    for (Transform* r : engine().scene().roots()) engine().WakeTree(r->gameObject());

    const RenderFrame& f = RenderSystem::Get().BuildFrame();
    ASSERT_TRUE(f.camera.valid);
    EXPECT_FLOAT_EQ(f.camera.fieldOfView, 50.0f);
    // The green part of #102030 is 0x20, which is 32 of 255, about 0.125.
    EXPECT_NEAR(f.camera.clearColor.g, 0x20 / 255.0f, 1e-6f);
    ASSERT_TRUE(f.light.present);
    EXPECT_NEAR(f.light.direction.y, -1.0f, 1e-5f) << "a light turned 90° about x shines straight down";
    EXPECT_FALSE(f.light.shadows);
    ASSERT_EQ(f.meshes.size(), 1u) << "a disabled renderer is not drawn";
    EXPECT_EQ(f.meshes[0].mesh, PrimitiveMesh::Capsule);
    EXPECT_FALSE(f.meshes[0].castShadows);
    // Column 3 of the model matrix is the translation. The object is not rotated, so element
    // [0][0] is simply its x scale.
    EXPECT_EQ(Vec3(f.meshes[0].model[3]), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(f.meshes[0].model[0][0], 2.0f);

    GameObject::Find("pill")->GetComponent<MeshRenderer>()->SetEnabled(false);
    // No step runs in between: a new build sees the disabled renderer at once.
    EXPECT_TRUE(RenderSystem::Get().BuildFrame().meshes.empty());

    // An unknown enum value fails the whole load, and the log names the value.
    Scene bad("t", Scene::Kind::Storage);
    EXPECT_FALSE(SceneLoader::LoadSceneText(R"({"objects": [{"name": "x", "components": [
        {"type": "MeshRenderer", "mesh": "teapot"}]}]})",
                                            "bad.json", bad));
    EXPECT_TRUE(Log::Contains("unknown value 'teapot'"));
}

TEST_F(RenderSystemTest, renderers_that_stand_still_settle_together_and_any_change_unsettles_them_at_once) {
    // The null backend builds no scene, so each frame is built here as a drawing backend would.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            RenderSystem::Get().BuildFrame();
        }
    };
    GameObject& wall = Make("wall");
    MeshRenderer& wallMesh = wall.AddComponent<MeshRenderer>();
    GameObject& walker = Make("walker");
    walker.AddComponent<MeshRenderer>();
    // Finds an object's draw by comparing positions exactly, so objects must stand in different
    // places. It returns false when no draw matches, which also covers a renderer that is not
    // drawn.
    auto settled = [](const char* name) {
        for (const MeshDraw& d : RenderSystem::Get().frame().meshes) {
            if (Vec3(d.model[3]) == GameObject::Find(name)->transform().position()) return d.settled;
        }
        return false;
    };
    // Moves the walker off the wall's place before any frame is built, because settled() tells the
    // two apart by position alone.
    walker.transform().SetPosition({5, 0, 0});
    const int settle = render_config::kSettleFrames;
    std::uint64_t version = 0;
    int changes = 0;
    // The wall needs only part of these frames to settle; the rest show that the version then
    // stays put although the walker keeps moving.
    for (int f = 0; f < 2 * settle + 1; ++f) {
        walker.transform().SetPosition({5, 0, static_cast<float>(f)});
        wall.transform().SetPosition({0, 0, 0});  // written again unchanged: still counts as still
        frames(1);
        // The version starts at 0 here, so the first built frame counts as a change as well.
        if (RenderSystem::Get().frame().settledVersion != version) ++changes;
        version = RenderSystem::Get().frame().settledVersion;
    }
    EXPECT_TRUE(settled("wall"));
    EXPECT_FALSE(settled("walker")) << "a renderer that moves every frame never settles";
    EXPECT_EQ(changes, 2) << "the first frame, then the wall joining";

    // The walker stopped when the loop ended and joins a frame before a newcomer has stood still
    // long enough: the newcomer waits for the next round.
    Make("late").AddComponent<MeshRenderer>();
    GameObject::Find("late")->transform().SetPosition({-5, 0, 0});
    frames(settle + 1);
    EXPECT_TRUE(settled("walker"));
    EXPECT_FALSE(settled("late"));
    frames(settle);
    EXPECT_TRUE(settled("late"));

    struct Case {
        const char* what;
        // These changes capture the test's locals by reference, which a plain function pointer
        // could not hold.
        std::function<void()> change;
    };
    const Case cases[] = {
        {"moved",
         [&] {
             wall.transform().SetPosition({0, 0, 1});
         }},
        {"its parent moved",
         [&] {
             GameObject& base = Make("base");
             wall.transform().SetParent(&base.transform());
             // The wall settles again under its new parent first, so the check after this case
             // shows that moving the parent is enough to unsettle it.
             frames(2 * settle + 1);
             base.transform().SetPosition({0, 1, 0});
         }},
        {"mesh changed", [&] { wallMesh.SetMesh(PrimitiveMesh::Sphere); }},
        {"stopped casting", [&] { wallMesh.castShadows = false; }},
    };
    for (const Case& c : cases) {
        // The starting state is set before the waiting frames, so they absorb any change this
        // write makes.
        wallMesh.castShadows = true;
        frames(2 * settle + 1);
        ASSERT_TRUE(settled("wall")) << c.what;
        const std::uint64_t before = RenderSystem::Get().settledVersion();
        c.change();
        // One frame must be enough: a change is not allowed to linger in the settled set.
        frames(1);
        EXPECT_FALSE(settled("wall")) << c.what;
        EXPECT_NE(RenderSystem::Get().settledVersion(), before) << c.what;
    }

    wallMesh.castShadows = true;
    frames(2 * settle + 1);
    const std::uint64_t before = RenderSystem::Get().settledVersion();
    // The version is read with no frame built after disabling, so it cannot wait for the next
    // build to change.
    wallMesh.SetEnabled(false);
    EXPECT_NE(RenderSystem::Get().settledVersion(), before) << "a settled renderer that goes changes the version";
    wallMesh.SetEnabled(true);
    frames(1);
    EXPECT_FALSE(settled("wall")) << "and comes back as new";
}

TEST_F(RenderSystemTest, a_one_shot_particle_system_emits_for_its_duration_and_plays_until_its_particles_die) {
    ParticleSystem& ps = MakeParticles(false, 1.0f, 30.0f, 5, 0.5f);
    Step();
    EXPECT_FALSE(ps.isPlaying()) << "playOnAwake off";
    ps.Play();
    // Play emits the burst itself, before any step has run.
    EXPECT_EQ(ps.particleCount(), 5u) << "the burst comes at once";
    EXPECT_TRUE(ps.isPlaying());
    RunFor(0.5f);
    EXPECT_TRUE(ps.isEmitting());
    // The five burst particles have reached the end of their 0.5 s by now, so about 30 * 0.5 = 15
    // from the steady rate remain.
    EXPECT_NEAR(static_cast<float>(ps.particleCount()), 15.0f, 2.0f)
        << "half a second of 30 per second, each living 0.5 s";
    // This reaches 1.05 s, just past the duration, while particles emitted near 1.0 s live until
    // about 1.5 s.
    RunFor(0.55f);
    EXPECT_FALSE(ps.isEmitting()) << "the duration is over";
    EXPECT_TRUE(ps.isPlaying()) << "the last particles still live";
    // At 1.6 s even the last particle is past its lifetime, which is what ends playing.
    RunFor(0.55f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FLOAT_EQ(ps.duration(), 1.0f);
    EXPECT_FALSE(ps.loop());
}

TEST_F(RenderSystemTest, a_looping_system_bursts_every_cycle_freezes_at_time_scale_zero_and_stops) {
    // With no steady rate and a lifetime of 10 s, the count is simply three per burst and nothing
    // dies during the test.
    ParticleSystem& ps = MakeParticles(true, 0.5f, 0.0f, 3, 10.0f);
    ps.Play();
    RunFor(1.2f);
    EXPECT_EQ(ps.particleCount(), 9u) << "bursts at 0, 0.5 and 1.0 s";
    Time::SetTimeScale(0.0f);
    RunFor(2.0f);
    EXPECT_EQ(ps.particleCount(), 9u);
    // The time is the place within the cycle: 1.2 s less two cycles of 0.5 s leaves 0.2 s, and the
    // frozen frames add nothing.
    EXPECT_NEAR(ps.time(), 0.2f, 0.03f);
    // Time must run again here, or the next second would prove nothing about Stop.
    Time::SetTimeScale(1.0f);
    ps.Stop();
    RunFor(1.0f);
    EXPECT_EQ(ps.particleCount(), 9u) << "stopping ends emission, not the particles";
    // Passing true also removes the living particles, so playing ends at once.
    ps.Stop(true);
    EXPECT_FALSE(ps.isPlaying());

    ps.maxParticles = 4;
    // Emit works on a stopped system too, and it drops what exceeds the cap: 4 of 100 are kept.
    ps.Emit(100);
    EXPECT_EQ(ps.particleCount(), 4u) << "the cap holds";
}

TEST_F(RenderSystemTest, particles_fly_from_their_shape_fall_with_gravity_and_face_the_camera) {
    MakeCamera("cam", {0, 0, -10}, {0, 0, 0});
    ParticleSystem& ps = MakeParticles(false, 1.0f, 0.0f, 50, 5.0f);
    ps.transform().SetPosition({0, 5, 0});
    // No speed and no radius put all 50 particles on one path, so any quad can stand for the rest.
    ps.startSpeed = 0.0f;
    ps.gravity = 1.0f;
    ps.shape.radius = 0.0f;
    ps.startSize = 2.0f;
    ps.Play();
    RunFor(1.0f);
    const RenderFrame& f = RenderSystem::Get().BuildFrame();
    ASSERT_EQ(f.effects.size(), 1u);
    EXPECT_TRUE(f.effects[0].softDisc);
    // Four vertices for each of the 50 particles.
    ASSERT_EQ(f.effectVertices.size(), 200u);
    // Vertices 0 and 2 are opposite corners, so their midpoint is the particle's position.
    const Vec3 centre = (f.effectVertices[0].position + f.effectVertices[2].position) * 0.5f;
    // 5 - 4.905 leaves about 0.1; the tolerance allows for falling in discrete steps.
    EXPECT_NEAR(centre.y, 5.0f - 0.5f * 9.81f, 0.2f) << "a second of free fall";
    EXPECT_NEAR(glm::length(f.effectVertices[1].position - f.effectVertices[0].position), 2.0f, 1e-4f);
    EXPECT_NEAR(f.effectVertices[1].position.z - f.effectVertices[0].position.z, 0.0f, 1e-5f)
        << "quads lie in the camera's plane";
}

TEST_F(RenderSystemTest, a_line_renderer_stretches_its_texture_and_scrolls_it_by_main_tex) {
    MakeCamera("cam", {0, 10, 0}, {90, 0, 0});
    GameObject& go = Make("beam");
    LineRenderer& line = go.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {0, 0, 0});
    line.SetPosition(1, {4, 0, 0});
    // Only indices 0 and 1 exist: the write is logged and dropped, and the points already set stay
    // as they are.
    line.SetPosition(2, {9, 9, 9});
    EXPECT_TRUE(Log::Contains("point 2 is out of range"));
    EXPECT_EQ(line.GetPosition(1), Vec3(4, 0, 0));
    line.SetTextureOffset("_MainTex", {0.25f, 0});
    line.SetTextureOffset("_BumpMap", {9, 9});
    EXPECT_TRUE(Log::Contains("no texture property '_BumpMap'"));
    EXPECT_EQ(line.GetTextureOffset("_MainTex"), Vec2(0.25f, 0));

    const RenderFrame& f = RenderSystem::Get().BuildFrame();
    ASSERT_EQ(f.effectVertices.size(), 4u);
    // The texture runs from 0 to 1 along the line and the offset is added without wrapping, so the
    // ends read 0.25 and 1.25.
    EXPECT_FLOAT_EQ(f.effectVertices[0].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(f.effectVertices[1].uv.x, 1.25f);
    // Vertices 0 and 3 lie on either side of the same end, so they are one line width apart.
    EXPECT_NEAR(glm::length(f.effectVertices[3].position - f.effectVertices[0].position), line.width, 1e-5f);

    line.useWorldSpace = false;
    go.transform().SetPosition({0, 0, 5});
    // The points are now relative to the object, so z = 0 becomes 5. The vertex sits beside the
    // centre line, hence a tolerance of one width.
    EXPECT_NEAR(RenderSystem::Get().BuildFrame().effectVertices[0].position.z, 5.0f, line.width);
    // A negative count is taken as zero, and a line without points adds no vertices.
    line.SetPositionCount(-3);
    EXPECT_EQ(line.positionCount(), 0);
    EXPECT_TRUE(RenderSystem::Get().BuildFrame().effectVertices.empty());
}

// Counts its layouts, keeps the last size it was given and adds one quad, so the resulting draw
// list has a known length.
class CountingOverlay final : public ScreenOverlay {
public:
    int calls = 0;
    Vec2 size{0.0f};
    void BuildDrawList(UiDrawList& out, float w, float h) override {
        ++calls;
        size = {w, h};
        out.AddQuad(Vec4(0, 0, 10, 10), Vec4(0, 0, 1, 1), 0xffffffffu);
    }
};

TEST_F(RenderSystemTest, overlays_are_laid_out_every_frame_without_a_renderer) {
    // The overlay lives on the stack and is registered by pointer, so it is removed again before
    // the test ends.
    CountingOverlay overlay;
    Graphics::AddOverlay(&overlay);  // installs the render system
    Step(3);
    Graphics::RemoveOverlay(&overlay);
    EXPECT_EQ(overlay.calls, 3);
    EXPECT_EQ(overlay.size, Vec2(1280, 720));
    // One quad has six indices. After three frames there are still six and not 18, so each frame
    // starts its list afresh.
    EXPECT_EQ(RenderSystem::Get().overlay().indices.size(), 6u);
    EXPECT_TRUE(RenderSystem::Get().frame().meshes.empty()) << "the null backend draws no scene";

    Screen::SetSleepTimeout(Screen::kNeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    Screen::SetSleepTimeout(Screen::kSystemSetting);
}

}  // namespace
}  // namespace ot::test
