#pragma once
// The sound of a role walking: the old man's strides, a zombie's shuffle.

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace ot {

/// Measures how fast its object moves over the ground each frame and, while it walks, asks the
/// combat feedback for a step (the player) or a shuffle (anyone else) at the stride's pace. The
/// first stride of each role comes at a phase of its own, so a crowd does not shuffle in step.
class Footsteps : public Behaviour {
public:
    bool isPlayer = false;
    /// Spreads the first stride (a role's id, say).
    void SetPhase(unsigned seed);

protected:
    void Start() override;
    void Update() override;

private:
    Vec3 last_{0.0f};
    float untilStride_ = 0.0f;
};

}  // namespace ot
