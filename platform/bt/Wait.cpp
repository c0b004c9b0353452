/*
 * Fixes a duration and a start time on entry, then compares the clock with them on each tick.
 * Pauses shift the start time.
 */
#include "platform/bt/Wait.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace ot {

void Wait::Reflect(TaskBuilder& t) {
    t.Input("waitTime", &Wait::waitTime)
        .Input("randomWait", &Wait::randomWait)
        .Input("randomWaitMin", &Wait::randomWaitMin)
        .Input("randomWaitMax", &Wait::randomWaitMax);
}

void Wait::OnStart() {
    // Reversed bounds are accepted: min 5 and max 2 draw between 2 and 5.
    const float lo = std::min(randomWaitMin.Value(), randomWaitMax.Value());
    const float hi = std::max(randomWaitMin.Value(), randomWaitMax.Value());
    duration_ = randomWait.Value() ? Random::Range(lo, hi) : waitTime.Value();
    start_ = Time::timeAsDouble();
    pausedAt_ = -1.0;
}

TaskStatus Wait::OnUpdate() {
    return Time::timeAsDouble() - start_ >= duration_ ? TaskStatus::Success : TaskStatus::Running;
}

void Wait::OnPause(bool paused) {
    const double now = Time::timeAsDouble();
    if (paused) {
        pausedAt_ = now;
    } else if (pausedAt_ >= 0.0) {
        // Started at 10, paused at 12, resumed at 15: the start becomes 13, so 2 seconds have
        // counted.
        start_ += now - pausedAt_;
        pausedAt_ = -1.0;
    }
}

}  // namespace ot
