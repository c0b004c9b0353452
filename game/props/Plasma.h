#pragma once
// The laser gun: while the use button is held a beam hits whatever it touches at every physics step.

#include "game/props/DamageOverTime.h"

namespace ot {

class LineRenderer;

/// The beam runs from the front barrel point up to the row's reach or the first surface met; its
/// texture scrolls along it, and a glow sits where it ends on something.
class Plasma : public DamageOverTime {
public:
    float timeScale = 5.0f;
    Ref<LineRenderer> lineRenderer;
    Ref<GameObject> endEffect;

    bool Use() override;
    void Stop() override;

    static void Reflect(TypeBuilder<Plasma>& t);

protected:
    void Start() override;
    void UseEffect() override;
    void FixedUpdate() override;

private:
    void BeamStep();
    void ShowBeam(bool shown);
};

}  // namespace ot
