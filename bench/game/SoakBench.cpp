// The soak: the bot plays headless, game after game (the menu, a game, the game-over box, the menu
// again), for 30 minutes of game time in one process set up as `oldtown --headless --autoplay
// --fresh-record` sets it up (null backends, the saved record in memory, the start-up scene). The
// resident memory is read at the start and after every game minute; the figures are the memory at
// minutes 5 and 30, the growth between them (goal: under 2 %) and the errors and warnings logged
// (goal: no error). The curve (resident memory and heap in use, minute by minute, and the heap at
// each game's start, where every game is in the same state) goes to stderr.
//   build/bench/bench/bench_game_soakbench            (OT_SOAK_MINUTES=N, OT_SOAK_SEED=S to vary)
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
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

/// The process's resident memory in MiB, all of it and the anonymous part (the heap, stacks; the
/// rest is mapped files: the program's and libraries' code as it is first run, read-only data).
struct Resident {
    double total = 0.0;
    double anonymous = 0.0;
};

Resident ResidentMiB() {
    std::ifstream status("/proc/self/status");
    Resident r;
    std::string line;
    while (std::getline(status, line)) {
        const auto kib = [&line] { return std::strtod(line.c_str() + line.find(':') + 1, nullptr) / 1024.0; };
        if (line.rfind("VmRSS:", 0) == 0) r.total = kib();
        if (line.rfind("RssAnon:", 0) == 0) r.anonymous = kib();
    }
    return r;
}

/// The heap in use in MiB (what malloc handed out and was not freed, mapped blocks included).
double HeapMiB() {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

std::int64_t EnvOr(const char* name, std::int64_t fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtoll(v, nullptr, 10) : fallback;
}

void BM_BotSoak(benchmark::State& state) {
    const int minutes = static_cast<int>(state.range(0));
    const auto seed = static_cast<std::uint64_t>(state.range(1));
    for (auto _ : state) {
        Log::SetEchoLevel(LogLevel::Warning);
        Log::Reset();
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        Random::InitState(seed);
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
        engine.AddSystem(std::make_unique<Bot>(seed));
        if (!engine.LoadSceneNow(engine.settings().startScene())) {
            state.SkipWithError("the start-up scene did not load");
            return;
        }

        std::vector<double> rss{ResidentMiB().total};
        std::vector<double> heapAtStart;
        int games = 0;
        bool inGame = false;
        std::fprintf(stderr, "soak: %d game minutes, seed %llu\n", minutes, static_cast<unsigned long long>(seed));
        for (int minute = 1; minute <= minutes; ++minute) {
            for (int f = 0; f < kFramesPerMinute; ++f) {
                engine.Frame(kFrame);
                const bool playing = GameLogic::Instance() != nullptr;
                if (playing && !inGame) {
                    // Every game starts from the same state: the heap then shows what stays behind.
                    ++games;
                    heapAtStart.push_back(HeapMiB());
                    std::fprintf(stderr, "game %d starts: heap %.3f MiB\n", games, heapAtStart.back());
                }
                inGame = playing;
            }
            const Resident now = ResidentMiB();
            rss.push_back(now.total);
            const GameLogic* game = GameLogic::Instance();
            std::fprintf(stderr,
                         "minute %3d  resident %6.2f MiB (anonymous %6.2f)  heap %6.2f MiB  game %d (%d s in)\n",
                         minute, now.total, now.anonymous, HeapMiB(), games, game != nullptr ? game->gamePassTime : 0);
        }
        engine.Shutdown();

        const double at5 = rss[std::min<std::size_t>(5, rss.size() - 1)];
        const double last = rss.back();
        state.counters["games"] = games;
        state.counters["rss_min5_MiB"] = at5;
        state.counters["rss_end_MiB"] = last;
        state.counters["growth_pct"] = (last - at5) / at5 * 100.0;
        if (heapAtStart.size() >= 3) {
            // From the second game's start (the first game loads what every game uses) to the last's.
            state.counters["heap_per_game_KiB"] =
                (heapAtStart.back() - heapAtStart[1]) * 1024.0 / static_cast<double>(heapAtStart.size() - 2);
        }
        state.counters["errors"] = static_cast<double>(Log::Count(LogLevel::Error));
        state.counters["warnings"] = static_cast<double>(Log::Count(LogLevel::Warning));
        GlobalConfig::Reset();
    }
}
// Seed 2 plays ten games in 30 minutes (with some seeds the bot lingers for most of them in one).
BENCHMARK(BM_BotSoak)
    ->Args({EnvOr("OT_SOAK_MINUTES", 30), EnvOr("OT_SOAK_SEED", 2)})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
