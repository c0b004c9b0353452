#pragma once
// The base of the bullets that blow up on contact (the rocket, the fireball): their blast settings,
// the explosion effect and the blast itself.

#include "game/props/FlyEntity.h"

namespace ot {

/// Holds the explosion template and the blast's force and radius; subclasses decide when to go off.
class ExplodingBullet : public FlyEntity {
public:
    Ref<GameObject> boomEffect;
    float force = 0.0f;
    float radius = 0.0f;

    /// Hurts and throws every role within `radius` of the bullet.
    void Explode();

    static void Reflect(TypeBuilder<ExplodingBullet>& t);

protected:
    /// Places a copy of `boomEffect` (when set) where the bullet is, and plays it.
    void PlayBoomEffect();
};

}  // namespace ot
