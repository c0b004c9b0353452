#include "platform/bt/Task.h"

#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/core/GameObject.h"

namespace ot {

GameObject& Task::gameObject() const {
    return runner_->gameObject();
}

Transform& Task::transform() const {
    return runner_->transform();
}

TaskStatus Task::Tick() {
    if (!active_) {
        active_ = true;
        OnStart();
    }
    const TaskStatus s = OnUpdate();
    if (s != TaskStatus::Running && active_) {
        active_ = false;
        OnEnd();
    }
    hasStatus_ = true;
    lastStatus_ = s;
    return s;
}

void Task::Abort() {
    if (!active_) return;
    active_ = false;
    OnEnd();
}

}  // namespace ot
