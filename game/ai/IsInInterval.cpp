/*
 * Compares the clock with a time stamp kept in the tree. OnStart looks the variable up, and
 * OnUpdate reads through the pointer, so a new stamp counts on the next tick.
 */
#include "game/ai/IsInInterval.h"

#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ot {

void IsInInterval::Reflect(TaskBuilder& t) {
    t.Input("interval", &IsInInterval::interval);
}

void IsInInterval::OnStart() {
    lastRequestTime_ = runner().FindVariable<float>("lastRequestTime");
    // The lookup repeats on each start; reported_ keeps the error from repeating with it.
    if (lastRequestTime_ == nullptr && !reported_) {
        reported_ = true;
        const BehaviorTree* tree = runner().tree.get();
        Log::Error("IsInInterval on '", gameObject().name(), "': tree '", tree != nullptr ? tree->path : "",
                   "' has no float variable 'lastRequestTime'; the task answers Failure");
    }
}

TaskStatus IsInInterval::OnUpdate() {
    if (lastRequestTime_ == nullptr) return TaskStatus::Failure;
    return Time::time() - *lastRequestTime_ > interval.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace ot
