#pragma once
// A short tint over every part of a role that was just hit.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class MeshRenderer;

/// Finds its object's mesh renderers once, when it starts; Flash() lays a bright tint over them
/// that fades within a fraction of a second on the game clock. It sleeps (disabled) between hits,
/// so a role that is not being hit costs nothing.
class HitFlash : public Behaviour {
public:
    void Flash();
    /// The tint's current amount (0 when not flashing).
    float amount() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Apply(float amount);

    std::vector<Ref<MeshRenderer>> parts_;
    float remaining_ = 0.0f;
    bool found_ = false;
};

}  // namespace ot
