#pragma once
// What the render benchmarks report of a run of frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace ot {

/// Sets the median and 99th percentile (milliseconds) of the frame times as counters.
inline void Percentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

}  // namespace ot
