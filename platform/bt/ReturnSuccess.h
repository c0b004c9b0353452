#pragma once
// Answers Success whatever its child answered.

#include "platform/bt/Decorator.h"

namespace ot {

/// Running passes through.
class ReturnSuccess : public Decorator {
public:
    ReturnSuccess() = default;

protected:
    TaskStatus OnUpdate() override {
        const TaskStatus s = TickTheChild();
        return s == TaskStatus::Running ? s : TaskStatus::Success;
    }
};

}  // namespace ot
