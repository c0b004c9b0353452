#include "platform/bt/Parallel.h"

#include <algorithm>

namespace ot {

void Parallel::OnChildrenSet() {
    Composite::OnChildrenSet();
    succeeded_.assign(children().size(), 0);
}

void Parallel::OnStart() {
    Composite::OnStart();
    std::fill(succeeded_.begin(), succeeded_.end(), 0);
}

TaskStatus Parallel::OnUpdate() {
    bool running = false;
    for (std::size_t i = 0; i < children().size(); ++i) {
        if (succeeded_[i]) continue;
        const TaskStatus s = TickChild(*children()[i]);
        if (s == TaskStatus::Failure) {
            for (Task* c : children()) AbortChild(*c);
            return TaskStatus::Failure;
        }
        if (s == TaskStatus::Success) {
            succeeded_[i] = 1;
        } else {
            running = true;
        }
    }
    return running ? TaskStatus::Running : TaskStatus::Success;
}

}  // namespace ot
