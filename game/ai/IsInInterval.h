#pragma once
// Condition: more than `interval` seconds have passed since the tree's "lastRequestTime".

#include "platform/bt/Conditional.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Reads the tree's float variable "lastRequestTime" (never writes it). A tree without that
/// variable answers Failure, and the task says so in the log once.
class IsInInterval : public Conditional {
public:
    SharedFloat interval = 5.0f;

    IsInInterval() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    const float* lastRequestTime_ = nullptr;
    bool reported_ = false;
};

}  // namespace ot
