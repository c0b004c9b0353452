/*
 * Ticks unfinished children in file order, not through order_, and keeps each success in
 * childFlags_ across ticks.
 */
#include "platform/bt/Parallel.h"

#include <algorithm>

namespace ot {

void Parallel::OnStart() {
    Composite::OnStart();
    // Flags left from the last run would make OnUpdate skip those children.
    std::fill(childFlags_, childFlags_ + childCount(), std::uint8_t{0});
}

TaskStatus Parallel::OnUpdate() {
    bool running = false;
    const std::span<Task* const> all = children();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (childFlags_[i] != 0) continue;
        const TaskStatus s = TickChild(*all[i]);
        if (s == TaskStatus::Failure) {
            // Children after the failing one are not ticked this time, but are still aborted.
            for (Task* c : all) AbortChild(*c);
            return TaskStatus::Failure;
        }
        if (s == TaskStatus::Success) {
            childFlags_[i] = 1;
        } else {
            running = true;
        }
    }
    return running ? TaskStatus::Running : TaskStatus::Success;
}

}  // namespace ot
