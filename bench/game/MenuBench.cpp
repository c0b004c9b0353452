// The menu scene headless (null render backend, interface layout and draw lists built every
// frame): loading it, a steady frame with the store open, and a frame while the local video plays.
// Also counts heap allocations per frame (a steady frame must make none).
#define OT_COUNT_ALLOCATIONS
#include "support/GameBenchWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "game/GameTypes.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/UIMainMenu.h"
#include "platform/ads/AdService.h"
#include "platform/ads/LocalVideoPlayer.h"
#include "platform/ads/LocalVideoService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ot {
namespace {

std::unique_ptr<Engine> MakeEngine() {
    Log::SetEchoLevel(LogLevel::Warning);
    RegisterGameTypes();
    EngineOptions options;
    options.assetRoots = {OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
    auto engine = std::make_unique<Engine>(options);
    GlobalConfig::Instance();
    return engine;
}

void BM_MenuSceneLoad(benchmark::State& state) {
    auto engine = MakeEngine();
    for (auto _ : state) {
        engine->LoadSceneNow("main");
        engine->Step();
    }
    engine->Shutdown();
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

void BM_MenuFrameStoreOpen(benchmark::State& state) {
    auto engine = MakeEngine();
    engine->LoadSceneNow("main");
    engine->Step();
    FindObjectOfType<UIMainMenu>()->OnClickStore();
    engine->Step(120);  // glyphs rasterised, the video button ready, the red messages gone
    bench::MeasureFrames(state, *engine);
    engine->Shutdown();
}
BENCHMARK(BM_MenuFrameStoreOpen)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameVideoPlaying(benchmark::State& state) {
    auto service = std::make_unique<LocalVideoService>();
    LocalVideoService& ads = *service;
    AdService::Install(std::move(service));
    auto engine = MakeEngine();
    engine->LoadSceneNow("main");
    engine->Step(90);
    bench::MeasureFrames(state, *engine, [&state, &ads, &engine] {
        // The frames that end one video and start the next (result, box, saved record) are not timed.
        if (ads.player() == nullptr || ads.player()->ended() || ads.player()->remaining() < 0.1f) {
            state.PauseTiming();
            while (ads.player() != nullptr && !ads.player()->ended()) engine->Step();
            engine->Step();
            FindObjectOfType<UIMainMenu>()->OnClickAdReward();
            engine->Step(2);
            state.ResumeTiming();
        }
    });
    engine->Shutdown();
    AdService::Install(nullptr);
}
BENCHMARK(BM_MenuFrameVideoPlaying)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
