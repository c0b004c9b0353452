#pragma once
// Runs its child a number of times, or forever.

#include "platform/bt/Decorator.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Inputs "count" (default 1), "repeatForever" (default false), "endOnFailure" (default false).
/// Answers Success after `count` runs of the child (at once when count <= 0), Failure when the
/// child fails and endOnFailure is set; each new run starts on the next tick.
class Repeater : public Decorator {
public:
    SharedInt count = 1;
    SharedBool repeatForever = false;
    SharedBool endOnFailure = false;

    Repeater() = default;
    static void Reflect(TaskBuilder& t) {
        t.Input("count", &Repeater::count)
            .Input("repeatForever", &Repeater::repeatForever)
            .Input("endOnFailure", &Repeater::endOnFailure);
    }

protected:
    void OnStart() override { runs_ = 0; }
    TaskStatus OnUpdate() override {
        if (!repeatForever.Value() && count.Value() <= 0) return TaskStatus::Success;
        const TaskStatus s = TickTheChild();
        if (s == TaskStatus::Running) return s;
        if (s == TaskStatus::Failure && endOnFailure.Value()) return s;
        if (runs_ < count.Value()) ++runs_;
        if (!repeatForever.Value() && runs_ >= count.Value()) return TaskStatus::Success;
        return TaskStatus::Running;
    }

private:
    int runs_ = 0;
};

}  // namespace ot
