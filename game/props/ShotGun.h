#pragma once
// A gun that fires one bullet per granted use, with a short recoil and a muzzle flash.

#include "game/props/BaseProp.h"

namespace ot {

class LineRenderer;

/// The shotgun and the pistol. Bullets (GatlinBullet) appear at the front barrel point and fly
/// from the back point towards it; each is released once spent.
class ShotGun : public BaseProp {
public:
    Ref<GameObject> socketEffect;
    Ref<LineRenderer> shotLine;
    Ref<Transform> backPoint;
    Ref<Transform> frontPoint;
    Ref<GameObject> bulletPrefab;
    Vec3 colliderPoint{0.0f};
    float rotateZOffset = 10.0f;
    Tween recoil;

    bool Use() override;

    static void Reflect(TypeBuilder<ShotGun>& t);

protected:
    void Start() override;
    void UseEffect() override;

private:
    void LaunchBullet();
    void UseEffectDone();
};

}  // namespace ot
