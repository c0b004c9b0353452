#pragma once
// What the joystick steers.

#include "platform/core/Math.h"

namespace ot {

/// Receives movement steps in screen axes (x right, y up), up to twice a frame.
class IBeController {
public:
    virtual ~IBeController() = default;
    virtual void Move(const Vec2& direction) = 0;
};

}  // namespace ot
