#pragma once
// The engine clocks. All accessors read the running engine's state.

#include <cstdint>

namespace ot {

/// Game time (scaled) and real time (unscaled). Inside a fixed step, time() and deltaTime()
/// report the fixed clock and the fixed step, as scripts expect.
class Time {
public:
    /// Scaled clock since the engine started, in seconds.
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float fixedDeltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    /// 0 freezes game time, fixed steps, timers, animators and scaled tweens.
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    /// Longest frame the clocks accept; longer frames are cut to it.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
};

/// The engine's clock state (one per engine).
struct Clock {
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    bool inFixedStep = false;
    std::uint64_t frameCount = 0;
};

}  // namespace ot
