#pragma once
// A bullet that hits the first thing it touches and then waits, inactive, to be fired again.

#include "game/props/FlyEntity.h"

namespace ot {

/// Never destroyed for leaving its range: it flies on until it touches something. The gatling
/// gun pools these; the shotgun and the pistol fire fresh ones that are released once spent.
class GatlinBullet : public FlyEntity {
public:
    Ref<GameObject> explodeEffect;
    Ref<GameObject> hitSound;

    static void Reflect(TypeBuilder<GatlinBullet>& t);

protected:
    void Start() override;
    void CollisionEffect(Collider& other) override;
};

}  // namespace ot
