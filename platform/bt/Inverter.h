#pragma once
// Turns its child's Success into Failure and Failure into Success.

#include "platform/bt/Decorator.h"

namespace ot {

/// Running passes through.
class Inverter : public Decorator {
public:
    Inverter() = default;

protected:
    TaskStatus OnUpdate() override {
        const TaskStatus s = TickTheChild();
        if (s == TaskStatus::Running) return s;
        return s == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
    }
};

}  // namespace ot
