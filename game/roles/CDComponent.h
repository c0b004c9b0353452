#pragma once
// The cooldown overlay of a button: a fill image that empties step by step while the button is locked.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class Image;

/// Knows nothing of props: callers pass the cooldown length and the fraction already passed.
class CDComponent : public Behaviour {
public:
    float updateRate = 0.1f;
    Ref<Button> curBtn;
    Ref<Image> fillImage;
    float speed = 0.0f;

    /// A fill this small counts as empty: steps of 1 / cdTime x rate in floats leave such residues,
    /// which would otherwise cost one more tick for some cooldowns and not for others.
    static constexpr float kEmptyFill = 1e-4f;

    void StartCounter(float cdTime, float curPrecent);
    void Counter();

    static void Reflect(TypeBuilder<CDComponent>& t);

protected:
    void Awake() override;
};

}  // namespace ot
