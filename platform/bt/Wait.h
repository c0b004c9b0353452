#pragma once
// Waits a number of seconds of game time, then succeeds.

#include "platform/bt/Action.h"
#include "platform/bt/SharedVariable.h"
#include "platform/bt/TaskRegistry.h"

namespace ot {

/// Inputs "waitTime" (default 1), or with "randomWait" a time drawn between "randomWaitMin" and
/// "randomWaitMax" when it starts. Time spent paused does not count.
class Wait : public Action {
public:
    SharedFloat waitTime = 1.0f;
    SharedBool randomWait = false;
    SharedFloat randomWaitMin = 1.0f;
    SharedFloat randomWaitMax = 1.0f;

    Wait() = default;
    static void Reflect(TaskBuilder& t);

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnPause(bool paused) override;

private:
    double start_ = 0.0;
    double pausedAt_ = -1.0;
    double duration_ = 0.0;
};

}  // namespace ot
