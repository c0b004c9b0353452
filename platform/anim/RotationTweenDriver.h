#pragma once
// Turns a Transform to a target rotation along the shortest arc.

#include "platform/anim/TweenDriver.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace ot {

/// Interpolates quaternions, so (0, 0, 10) to (0, 0, 350) turns 20 degrees, not 340.
class RotationTweenDriver final : public TweenDriver {
public:
    RotationTweenDriver(Transform& target, const Quat& end, bool world);
    void Start() override;
    void Apply(float eased) override;

private:
    Ref<Transform> target_;
    Quat start_{1.0f, 0.0f, 0.0f, 0.0f};
    Quat end_;
    bool world_;
};

}  // namespace ot
