#pragma once
// Condition: the role has left its area (the boss and its start point).

#include "platform/bt/Conditional.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Success when the position lies farther than MaxLeaveDist from ActiveAreaCenter (exactly at
/// the limit is inside).
class IsOutOfArea : public Conditional {
public:
    SharedFloat MaxLeaveDist = 10.0f;
    SharedVector3 ActiveAreaCenter;

    IsOutOfArea() = default;
    static void Reflect(TaskBuilder& t);

protected:
    TaskStatus OnUpdate() override;
};

}  // namespace ot
