#pragma once
// Answers Failure whatever its child answered.

#include "platform/bt/Decorator.h"

namespace ot {

/// Running passes through.
class ReturnFailure : public Decorator {
public:
    ReturnFailure() = default;

protected:
    TaskStatus OnUpdate() override {
        const TaskStatus s = TickTheChild();
        return s == TaskStatus::Running ? s : TaskStatus::Failure;
    }
};

}  // namespace ot
