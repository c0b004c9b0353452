// Frame time of the shipped game scene (assets/Scenes/game.json: the town of about 950 objects,
// the player, the camera rig, the sun, the HUD) at 1280 × 720, drawn offscreen by the GL backend,
// with the engine systems the executable installs (input, render, silent audio) and an in-memory
// saved record. Either the player stands at the start or walks north (W held), so the camera rig
// follows him through the town. The horde case puts N walking zombies from the role prefabs on
// screen in front of the standing player.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "game/GameTypes.h"
#include "game/data/GameContext.h"
#include "game/data/GlobalConfig.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSystem.h"
#include "render/FrameTimes.h"
#include "render/OffscreenGl.h"

namespace ot {
namespace {

struct GameFixture {
    std::unique_ptr<GlRenderBackend> gl;
    std::unique_ptr<Engine> engine;

    bool Setup(bool withGl = true) {
        Log::SetEchoLevel(LogLevel::Error);
        RegisterGameTypes();
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        GlobalConfig::Reset();
        if (withGl) {
            gl = StartOffscreenGl();
            if (!gl) return false;
        }
        engine = std::make_unique<Engine>();
        engine->GetOrAddSystem<InputSystem>();
        engine->GetOrAddSystem<RenderSystem>();
        engine->AddSystem(std::make_unique<AudioSystem>(nullptr));
        GlobalConfig::Instance();
        return engine->LoadSceneNow("game");
    }
    ~GameFixture() {
        engine.reset();
        GlobalConfig::Reset();
        Prefs::Install(nullptr);
        Graphics::SetBackend(nullptr);
        gl.reset();
    }
};

void BM_GameSceneFrame(benchmark::State& state) {
    GameFixture f;
    if (!f.Setup()) {
        state.SkipWithError("the game scene cannot be drawn here (OpenGL 3.3 or the scene is missing)");
        return;
    }
    const bool walk = state.range(0) != 0;
    if (walk) ScriptedInput::KeyDown(KeyCode::W);
    TimeGlFrames(state, *f.engine, *f.gl, "OT_BENCH_GAME_SCREENSHOT");
    if (walk) ScriptedInput::KeyUp(KeyCode::W);
}
// Argument: the player stands (0) or walks north (1).
BENCHMARK(BM_GameSceneFrame)->ArgName("walk")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

/// Walks its zombie slowly round a small circle with the walk clip playing, so every model part
/// moves every frame as in a chase, without the cost of the behaviour tree.
class HordeWalker : public Behaviour {
public:
    Vec3 centre{0.0f};
    float phase = 0.0f;

protected:
    void Start() override {
        if (Animator* a = gameObject().GetComponentInChildren<Animator>()) a->SetBool("IsMove", true);
    }
    void Update() override {
        const float a = Time::time() * 0.5f + phase;
        transform().SetPosition(centre + Vec3(std::cos(a), 0.0f, std::sin(a)) * 0.6f);
        transform().SetEulerAngles({0.0f, -a * math::kRad2Deg, 0.0f});
    }
};

/// N zombies (every fifth a big one) spread evenly over the ground the rig sees in front of the
/// player at the start, 22 × 13 units, so the same area is full of zombies for every N.
bool SpawnHorde(int count) {
    const GameObject* zombie = Resources::Load("Prefabs/Role/zombie");
    const GameObject* big = Resources::Load("Prefabs/Role/zombie_big");
    if (zombie == nullptr || big == nullptr) return false;
    // Under the role parent, where the game puts its roles (the health bars look there).
    GameContext* game = GameContext::Current();
    Transform* roles = game != nullptr ? game->RoleParent() : nullptr;
    constexpr float kWidth = 22.0f, kDepth = 13.0f, kNear = -48.5f;
    const int cols = std::max(1, static_cast<int>(std::lround(std::sqrt(count * kWidth / kDepth))));
    const int rows = (count + cols - 1) / cols;
    for (int i = 0; i < count; ++i) {
        const float u = (static_cast<float>(i % cols) + 0.5f) / static_cast<float>(cols);
        const float v = (static_cast<float>(i / cols) + 0.5f) / static_cast<float>(rows);
        const Vec3 at{(u - 0.5f) * kWidth, 0.0f, kNear + v * kDepth};
        GameObject* z = Instantiate(i % 5 == 4 ? *big : *zombie, roles);
        if (z == nullptr) return false;
        z->transform().SetPosition(at);
        // Drawing and animation only: the crowd's contacts are the horde benchmark's business.
        if (Collider* c = z->GetComponent<Collider>()) c->SetEnabled(false);
        HordeWalker& w = z->AddComponent<HordeWalker>();
        w.centre = at;
        w.phase = static_cast<float>(i) * 0.77f;
    }
    return true;
}

void BM_GameSceneHorde(benchmark::State& state) {
    GameFixture f;
    if (!f.Setup()) {
        state.SkipWithError("the game scene cannot be drawn here (OpenGL 3.3 or the scene is missing)");
        return;
    }
    if (!SpawnHorde(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the zombie prefabs did not load");
        return;
    }
    if (state.range(1) == 0) f.gl->SetMeshPassOptions({.weldedCasters = false, .dropSpecks = false});
    TimeGlFrames(state, *f.engine, *f.gl, "OT_BENCH_HORDE_SCREENSHOT");
}
// Arguments: zombies on screen; the mesh pass's savings off (0, the pass as it was) or on (1),
// side by side in the same run.
BENCHMARK(BM_GameSceneHorde)
    ->ArgNames({"zombies", "savings"})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

/// The same frames on the CPU alone (scripts, animation, transforms, building the render frame).
void BM_GameSceneHordeWithoutGl(benchmark::State& state) {
    GameFixture f;
    if (!f.Setup(false) || !SpawnHorde(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the game scene or the zombie prefabs did not load");
        return;
    }
    TimeCpuFrames(state, *f.engine);
}
BENCHMARK(BM_GameSceneHordeWithoutGl)
    ->ArgName("zombies")
    ->Arg(30)
    ->Arg(300)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
