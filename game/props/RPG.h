#pragma once
// The rocket launcher: each granted use fires a rocket from the launch smoke's place.

#include "game/props/BaseProp.h"

namespace ot {

class ParticleEffect;

/// The launch smoke stays on the launcher (a kept effect) and plays at every shot.
class RPG : public BaseProp {
public:
    Ref<ParticleEffect> lanuchSomke;
    Ref<Transform> backPoint;
    Ref<Transform> frontPoint;
    Ref<GameObject> bulletPrefab;

    bool Use() override;

    static void Reflect(TypeBuilder<RPG>& t);

protected:
    void Start() override;
    void UseEffect() override;
};

}  // namespace ot
