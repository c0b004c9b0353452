// Engine core costs: Update dispatch, timers, loading and waking a big scene, and heap
// allocations in a steady frame.
#define OT_COUNT_ALLOCATIONS
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "support/AllocationCounter.h"

namespace ot {
namespace {

// Measures the engine core with a component whose Update does almost nothing, so that the time is
// the engine's and not the component's. The same component hosts the timers and fills the
// generated scene, which is written to disk as JSON and loaded through the type registry. Each
// benchmark creates its engine before any object and keeps it until the counters are read. The
// frame benchmarks step it untimed first, so start-up work stays out of the result.
class Ticker : public Behaviour {
public:
    int ticks = 0;
    float speed = 1.0f;
    // The name must match the "speed" key that WriteBigScene writes. The tick count is not
    // registered, as it is run-time state only.
    static void Reflect(TypeBuilder<Ticker>& t) { t.Field("speed", &Ticker::speed); }

protected:
    void Update() override { ++ticks; }
};

// Called anew each time a benchmark function is run, so Ticker is registered repeatedly under the
// same name.
std::unique_ptr<Engine> MakeEngine() {
    Log::SetEchoLevel(LogLevel::Silent);
    TypeRegistry::Instance().Register<Ticker>("Ticker");
    return std::make_unique<Engine>();
}

void BM_UpdateDispatch(benchmark::State& state) {
    auto engine = MakeEngine();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("t").AddComponent<Ticker>();
    engine->Step(2);
    for (auto _ : state) engine->Frame(1.0f / 60.0f);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Timers(benchmark::State& state) {
    // 10,000 repeating timers, one tenth of them due in any frame: 1,000 fire per frame.
    auto engine = MakeEngine();
    engine->timers().Reserve(10000);
    Ticker& host = GameObject::Create("host").AddComponent<Ticker>();
    long fired = 0;
    const float frame = 1.0f / 60.0f;
    // The delays spread the timers over ten frames, and the half frame puts each due time midway
    // between two frames, where float rounding cannot move it to a neighbour. Timer 13 is first
    // due at 3.5 frames, then at 13.5 and 23.5.
    for (int i = 0; i < 10000; ++i) {
        host.InvokeRepeating("tick", frame * static_cast<float>(i % 10) + frame * 0.5f, frame * 10.0f,
                             [&fired] { ++fired; });
    }
    // Two full periods of ten frames, so each timer has already fired and been rescheduled before
    // counting starts.
    engine->Step(20);
    const long before = fired;
    for (auto _ : state) engine->Frame(frame);
    state.counters["fired_per_frame"] = static_cast<double>(fired - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Timers)->Unit(benchmark::kMicrosecond);

// Each group is one parent and four parts, hence the division by five: 5,000 objects are 1,000
// groups with 4,000 Tickers. A number that is not a multiple of five is rounded down.
std::filesystem::path WriteBigScene(int objects) {
    const auto dir = std::filesystem::temp_directory_path() / "oldtown-bench-assets";
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream out(dir / "Scenes" / "big.json");
    out << "{\"objects\": [";
    for (int i = 0; i < objects / 5; ++i) {
        out << (i ? "," : "") << "{\"name\": \"group" << i << "\", \"position\": [" << i << ", 0, 0], \"children\": [";
        for (int j = 0; j < 4; ++j) {
            out << (j ? "," : "") << "{\"name\": \"part" << j << "\", \"position\": [0, " << j
                << ", 0], \"rotation\": [0, 90, 0], \"components\": [{\"type\": \"Ticker\", \"speed\": 2}]}";
        }
        out << "]}";
    }
    out << "]}";
    // The stream closes on return, which flushes the file before the engine reads it.
    return dir;
}

void BM_LoadAndWakeScene(benchmark::State& state) {
    const auto dir = WriteBigScene(static_cast<int>(state.range(0)));
    Log::SetEchoLevel(LogLevel::Silent);
    TypeRegistry::Instance().Register<Ticker>("Ticker");
    EngineOptions options;
    options.assetRoots = {dir, OT_SOURCE_ASSETS};
    options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
    Engine engine(options);
    // Later iterations begin with the scene from the one before still in the engine.
    for (auto _ : state) {
        if (!engine.LoadSceneNow("big")) state.SkipWithError("scene did not load");
    }
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
}
BENCHMARK(BM_LoadAndWakeScene)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    auto engine = MakeEngine();
    for (int i = 0; i < 1000; ++i) {
        Ticker& t = GameObject::Create("t").AddComponent<Ticker>();
        t.InvokeRepeating("tick", 0.1f, 0.05f, [&t] { t.speed += 1.0f; });
    }
    // Sixty frames are one second; the timers start at 0.1 s and repeat every 0.05 s, so they fire
    // many times before the count is taken.
    engine->Step(60);  // warm up: every list and heap has reached its size
    const std::size_t before = bench::Allocations();
    for (auto _ : state) engine->Frame(1.0f / 60.0f);
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
