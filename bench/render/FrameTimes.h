#pragma once
// What the render benchmarks report of a run of frames, and their frame loop without GL.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSystem.h"

namespace ot {

/// Sets the median and 99th percentile (milliseconds) of the frame times as counters.
inline void Percentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

/// The CPU side of the frames alone (scripts, animation, transforms, building the render frame)
/// with the null backend: warms up as long as the GL runs do, then times each engine frame plus
/// building the render frame, and reports the percentiles.
inline void TimeCpuFrames(benchmark::State& state, Engine& engine) {
    engine.Step(3 * render_config::kSettleFrames);
    std::vector<double> ms;
    ms.reserve(4096);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(RenderSystem::Get().BuildFrame().meshes.data());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Percentiles(state, ms);
}

}  // namespace ot
