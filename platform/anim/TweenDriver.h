#pragma once
// What a tween animates: reads the start value when it starts and writes eased values.

namespace ot {

/// One per tween. `Apply(0)` writes the start value and `Apply(1)` the end value; overshooting
/// eases pass values a little outside [0, 1].
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    /// Reads the start value (called once, when the delay is over or the tween is completed early).
    virtual void Start() = 0;
    virtual void Apply(float eased) = 0;
};

}  // namespace ot
