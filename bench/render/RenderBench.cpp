// Frame time of a town-sized scene with 100 animated roles (ten primitives each, limbs moved by a
// script every frame) at 1280 × 720, drawn offscreen by the GL backend (software GL here).
// Reports the median and 99th percentile of whole frames (engine frame + GL finish).
// GameSceneBench.cpp measures the shipped game scene the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "render/FrameTimes.h"
#include "render/OffscreenGl.h"

namespace ot {
namespace {

/// Pans the camera back and forth along x, as the rig does when it follows the player.
class CameraPan : public Behaviour {
public:
    Vec3 start{0.0f};
    float speed = 4.0f;  // units a second, about the player's walk
    float span = 20.0f;

protected:
    void Start() override { start = transform().position(); }
    void Update() override {
        // Ping-pong over the span, so the pan stays over the town however long the run.
        const float t = std::fmod(Time::time() * speed, 2.0f * span);
        const float x = t < span ? t : 2.0f * span - t;
        transform().SetPosition(start + Vec3(x - span * 0.5f, 0.0f, 0.0f));
    }
};

/// Walks its role in a circle and swings arms and legs, as an animator would every frame.
class RoleWalker : public Behaviour {
public:
    Vec3 centre{0.0f};
    float radius = 3.0f;
    float phase = 0.0f;
    Transform* limbs[4] = {};

protected:
    void Update() override {
        const float t = Time::time() + phase;
        const float a = t * 0.6f;
        transform().SetPosition(centre + Vec3(std::cos(a) * radius, 0.0f, std::sin(a) * radius));
        transform().SetEulerAngles({0.0f, -a * math::kRad2Deg, 0.0f});
        const float swing = std::sin(t * 6.0f) * 35.0f;
        for (int i = 0; i < 4; ++i) {
            if (limbs[i] != nullptr) limbs[i]->SetLocalEulerAngles({(i % 2 == 0 ? swing : -swing), 0.0f, 0.0f});
        }
    }
};

MeshRenderer& Prim(GameObject& parent, const char* name, PrimitiveMesh mesh, Vec3 pos, Vec3 scale, Color color,
                   Vec3 euler = Vec3(0.0f)) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalScale(scale);
    go.transform().SetLocalEulerAngles(euler);
    MeshRenderer& m = go.AddComponent<MeshRenderer>();
    m.mesh = mesh;
    m.color = color;
    return m;
}

/// Ten primitives: body, head, two eyes, a hat, two arms, two legs and a weapon.
void MakeRole(int index, float x, float z) {
    GameObject& root = GameObject::Create("role" + std::to_string(index));
    const Color skin{0.55f, 0.7f, 0.45f, 1.0f};
    const Color cloth = index % 3 == 0 ? Color{0.6f, 0.2f, 0.2f, 1} : Color{0.3f, 0.35f, 0.55f, 1};
    Prim(root, "body", PrimitiveMesh::Capsule, {0, 1.0f, 0}, {0.6f, 0.45f, 0.4f}, cloth);
    Prim(root, "head", PrimitiveMesh::Sphere, {0, 1.75f, 0}, {0.45f, 0.45f, 0.45f}, skin);
    Prim(root, "eyeL", PrimitiveMesh::Sphere, {-0.1f, 1.8f, 0.2f}, {0.08f, 0.08f, 0.08f}, Color::Black());
    Prim(root, "eyeR", PrimitiveMesh::Sphere, {0.1f, 1.8f, 0.2f}, {0.08f, 0.08f, 0.08f}, Color::Black());
    Prim(root, "hat", PrimitiveMesh::Cylinder, {0, 2.02f, 0}, {0.5f, 0.06f, 0.5f}, {0.2f, 0.15f, 0.1f, 1});
    auto* walker = &root.AddComponent<RoleWalker>();
    const Vec3 limbPos[4] = {{-0.4f, 1.25f, 0}, {0.4f, 1.25f, 0}, {-0.15f, 0.5f, 0}, {0.15f, 0.5f, 0}};
    for (int i = 0; i < 4; ++i) {
        GameObject& pivot = GameObject::Create("limb", &root.transform());
        pivot.transform().SetLocalPosition(limbPos[i]);
        Prim(pivot, "part", PrimitiveMesh::Capsule, {0, -0.35f, 0}, {0.16f, 0.3f, 0.16f}, i < 2 ? skin : cloth);
        walker->limbs[i] = &pivot.transform();
    }
    Prim(walker->limbs[1]->gameObject(), "weapon", PrimitiveMesh::Box, {0.05f, -0.65f, 0.2f}, {0.1f, 0.12f, 0.6f},
         {0.25f, 0.25f, 0.28f, 1});
    walker->centre = {x, 0.0f, z};
    walker->radius = 1.0f + static_cast<float>(index % 4);
    walker->phase = static_cast<float>(index) * 0.37f;
}

void MakeTown() {
    GameObject& world = GameObject::Create("Town");
    Prim(world, "ground", PrimitiveMesh::Plane, {0, 0, 0}, {12, 1, 12}, {0.45f, 0.5f, 0.35f, 1}).castShadows = false;
    int n = 0;
    for (int gx = -5; gx < 5; ++gx) {
        for (int gz = -5; gz < 5; ++gz) {
            const float x = static_cast<float>(gx) * 11.0f + 5.5f;
            const float z = static_cast<float>(gz) * 11.0f + 5.5f;
            const float h = 3.0f + static_cast<float>((gx * 7 + gz * 3 + 20) % 4);
            const Color wall{0.75f - 0.05f * static_cast<float>(n % 3), 0.68f, 0.58f, 1};
            Prim(world, "house", PrimitiveMesh::Box, {x, h * 0.5f, z}, {5, h, 5}, wall);
            Prim(world, "roof", PrimitiveMesh::Box, {x, h + 0.6f, z}, {5.6f, 1.2f, 3.6f}, {0.6f, 0.25f, 0.2f, 1});
            ++n;
        }
    }
    for (int i = 0; i < 60; ++i) {
        const float x = static_cast<float>((i * 37) % 100) - 50.0f + 0.5f;
        const float z = static_cast<float>((i * 61) % 100) - 50.0f + 0.5f;
        Prim(world, "trunk", PrimitiveMesh::Cylinder, {x, 1.0f, z}, {0.3f, 1.0f, 0.3f}, {0.4f, 0.28f, 0.15f, 1});
        Prim(world, "crown", PrimitiveMesh::Sphere, {x, 2.6f, z}, {2.0f, 2.0f, 2.0f}, {0.25f, 0.5f, 0.2f, 1});
    }
}

struct Fixture {
    std::unique_ptr<GlRenderBackend> gl;
    std::unique_ptr<Engine> engine;
    bool Setup(bool withGl, bool shadows = true, bool panCamera = false) {
        Log::SetEchoLevel(LogLevel::Error);
        RegisterRenderTypes();
        if (withGl) {
            gl = StartOffscreenGl();
            if (!gl) return false;
        }
        engine = std::make_unique<Engine>();
        engine->GetOrAddSystem<RenderSystem>();
        GameObject& cam = GameObject::Create("Camera");
        cam.transform().SetPosition({0, 10.5f, -6.0f});
        cam.transform().SetEulerAngles({60, 0, 0});
        cam.AddComponent<Camera>().farClip = 120.0f;
        if (panCamera) cam.AddComponent<CameraPan>();
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<Light>().shadows = shadows;
        RenderSettings::SetFog(true, {0.55f, 0.65f, 0.75f, 1}, 30.0f, 90.0f);
        MakeTown();
        for (int i = 0; i < 100; ++i) {
            const float x = static_cast<float>((i % 10) - 5) * 3.2f + 1.5f;
            const float z = static_cast<float>((i / 10) - 5) * 3.2f + 1.5f;
            MakeRole(i, x, z);
        }
        GameObject& fx = GameObject::Create("smoke");
        fx.transform().SetPosition({2, 1, 4});
        auto& ps = fx.AddComponent<ParticleSystem>();
        ps.SetLoop(true);
        ps.emissionRate = 60;
        ps.startLifetime = 2;
        ps.Play();
        return true;
    }
    ~Fixture() {
        engine.reset();
        Graphics::SetBackend(nullptr);
        gl.reset();
    }
};

void BM_TownFrame(benchmark::State& state) {
    Fixture f;
    if (!f.Setup(true, state.range(0) != 0, state.range(1) != 0)) {
        state.SkipWithError("OpenGL 3.3 cannot start here");
        return;
    }
    TimeGlFrames(state, *f.engine, *f.gl, "OT_BENCH_SCREENSHOT");
}
// Arguments: shadows on (1) or off (0); camera still (0) or panning at walking speed (1).
BENCHMARK(BM_TownFrame)
    ->ArgNames({"shadows", "pan"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

/// The CPU side alone (scripts, transforms, building the frame) with the null backend.
void BM_TownFrameWithoutGl(benchmark::State& state) {
    Fixture f;
    f.Setup(false);
    TimeCpuFrames(state, *f.engine);
}
BENCHMARK(BM_TownFrameWithoutGl)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
