#pragma once
// Condition: the role is at least MaxDistance away from the player.

#include "game/ai/SharedRoleObject.h"
#include "platform/bt/Conditional.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// An empty Player input is filled with the scene's player role first; with none: Failure.
/// Success at or beyond MaxDistance.
class OutOfPlayer : public Conditional {
public:
    SharedRoleObject Player;
    SharedFloat MaxDistance;

    OutOfPlayer() = default;
    static void Reflect(TaskBuilder& t);

protected:
    TaskStatus OnUpdate() override;
};

}  // namespace ot
