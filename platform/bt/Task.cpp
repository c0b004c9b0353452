/*
 * Reaches a task's owner and names through its runner and node pointers, and ends a running task
 * early.
 */
#include "platform/bt/Task.h"

#include "platform/bt/BehaviorTree.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/core/GameObject.h"

namespace ot {

// Needs runner_ set, so it is not for constructors.
GameObject& Task::gameObject() const {
    return runner_->gameObject();
}

Transform& Task::transform() const {
    return runner_->transform();
}

std::string_view Task::typeName() const {
    return node_ != nullptr ? std::string_view(node_->type->name) : std::string_view();
}

std::string_view Task::label() const {
    if (node_ == nullptr) return {};
    return node_->label.empty() ? std::string_view(node_->type->name) : std::string_view(node_->label);
}

void Task::Abort() {
    if (!active_) return;
    // Cleared before OnEnd, so an Abort from inside OnEnd returns at once.
    active_ = false;
    OnEnd();
}

}  // namespace ot
