#pragma once
// Action: hold the role still (while it cannot act).

#include "game/ai/NavMeshMovement.h"

namespace ot {

/// Stops the agent whenever it is not stopped; always Running.
class OutOfControl : public NavMeshMovement {
public:
    OutOfControl() = default;

protected:
    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace ot
