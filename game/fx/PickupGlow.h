#pragma once
// A soft pulsing ring on the ground under a prop lying on the street, so it reads as something
// to pick up.

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ot {

class LineRenderer;

/// Draws its ring in world space from a child it makes when it wakes, so the prop's bob and
/// drop scale never move it; the ring follows the prop over the ground and hides while a role
/// holds the prop.
class PickupGlow : public Behaviour {
public:
    void SetShown(bool shown);
    bool shown() const { return shown_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void PlaceRing(const Vec3& centre);

    Ref<LineRenderer> ring_;
    Vec3 placedAt_{1e30f};
    float clock_ = 0.0f;
    bool shown_ = true;
};

}  // namespace ot
