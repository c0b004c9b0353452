#pragma once
// The rocket: explodes on its first contact, hurting and throwing every role in its radius.

#include "game/props/ExplodingBullet.h"

namespace ot {

/// Destroyed on contact (with an explosion) or when its range is used up (without one).
class RPGBullet : public ExplodingBullet {
public:
    static void Reflect(TypeBuilder<RPGBullet>& t);

protected:
    void CollisionEffect(Collider& other) override;
};

}  // namespace ot
