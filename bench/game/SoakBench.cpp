// The soak: the bot plays headless, game after game (the menu, a game, the game-over box, the menu
// again), for 30 minutes of game time in one process set up as `oldtown --headless --autoplay
// --fresh-record` sets it up (null backends, the saved record in memory, the start-up scene). The
// resident memory is read at the start and after every game minute; the figures are the memory at
// minutes 5 and 30, the growth between them (goal: under 2 %) and the errors and warnings logged
// (goal: no error). The curve is printed to stderr.
//   build/bench/bench/bench_game_soakbench [--benchmark_filter=BotSoak/5 for a short run]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "game/GameTypes.h"
#include "game/bot/Bot.h"
#include "game/data/GlobalConfig.h"
#include "game/data/RunStats.h"
#include "game/flow/GameLogic.h"
#include "game/settings/GameSettings.h"
#include "game/settings/LanguageSetting.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/RenderSystem.h"

namespace ot {
namespace {

constexpr int kFramesPerMinute = 60 * 60;  // headless frames are fixed 1/60 s steps
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 1;

/// The process's resident memory in MiB (the second field of /proc/self/statm, in pages).
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_BotSoak(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Log::SetEchoLevel(LogLevel::Warning);
        Log::Reset();
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        Random::InitState(kSeed);
        GameSettings::InstallInMemory();
        RegisterGameTypes();
        EngineOptions options;
        options.assetRoots = {OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
        options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
        Engine engine(options);
        LanguageSetting::Start("");
        GlobalConfig::Reset();
        GlobalConfig::Instance();
        engine.GetOrAddSystem<InputSystem>();
        engine.GetOrAddSystem<RenderSystem>();
        engine.AddSystem(std::make_unique<AudioSystem>(nullptr));
        engine.AddSystem(std::make_unique<RunStats>());
        engine.AddSystem(std::make_unique<Bot>(kSeed));
        if (!engine.LoadSceneNow(engine.settings().startScene())) {
            state.SkipWithError("the start-up scene did not load");
            return;
        }

        std::vector<double> rss{ResidentMiB()};
        int games = 0;
        bool inGame = false;
        for (int minute = 1; minute <= minutes; ++minute) {
            for (int f = 0; f < kFramesPerMinute; ++f) {
                engine.Frame(kFrame);
                const bool playing = GameLogic::Instance() != nullptr;
                if (playing && !inGame) ++games;
                inGame = playing;
            }
            rss.push_back(ResidentMiB());
        }
        engine.Shutdown();

        std::fprintf(stderr, "soak: %d game minutes, %d games; resident MiB by minute:", minutes, games);
        for (std::size_t m = 0; m < rss.size(); ++m) std::fprintf(stderr, "%s %.1f", m % 10 == 0 ? "\n " : "", rss[m]);
        std::fprintf(stderr, "\n");
        const double at5 = rss[std::min<std::size_t>(5, rss.size() - 1)];
        const double last = rss.back();
        state.counters["games"] = games;
        state.counters["rss_min5_MiB"] = at5;
        state.counters["rss_end_MiB"] = last;
        state.counters["growth_pct"] = (last - at5) / at5 * 100.0;
        state.counters["errors"] = static_cast<double>(Log::Count(LogLevel::Error));
        state.counters["warnings"] = static_cast<double>(Log::Count(LogLevel::Warning));
        GlobalConfig::Reset();
    }
}
BENCHMARK(BM_BotSoak)->Arg(30)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
