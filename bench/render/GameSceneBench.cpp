// Frame time of the shipped game scene (assets/Scenes/game.json: the town of about 950 objects,
// the player, the camera rig, the sun, the HUD) at 1280 × 720, drawn offscreen by the GL backend,
// with the engine systems the executable installs (input, render, silent audio) and an in-memory
// saved record. Either the player stands at the start or walks north (W held), so the camera rig
// follows him through the town.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/GameTypes.h"
#include "game/data/GlobalConfig.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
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

    bool Setup() {
        Log::SetEchoLevel(LogLevel::Error);
        RegisterGameTypes();
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        GlobalConfig::Reset();
        gl = StartOffscreenGl();
        if (!gl) return false;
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

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
