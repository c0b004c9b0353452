#pragma once
// The gatling gun: while the use button is held it fires pooled bullets at a fixed interval.

#include <cstdint>
#include <vector>

#include "game/props/DamageOverTime.h"

namespace ot {

class AudioSource;
class GatlinBullet;

/// Fires from the physics step. Bullets come from a pool made when the gun starts and are used in
/// turn; firing sounds come from a pool that grows only while every pooled sound is playing.
class Gatlin : public DamageOverTime {
public:
    Ref<GameObject> bulletPrefab;
    float bulletInterval = 0.1f;
    Ref<GameObject> useEffect;
    Ref<GameObject> audioSourcePrefab;
    float passedTime = 0.0f;
    float fireEffectDuring = 0.0f;
    std::int32_t curBulletIndex = 0;
    std::vector<Ref<AudioSource>> soundPool;
    std::int32_t defaultSoundPoolSize = 5;
    std::vector<Ref<GatlinBullet>> bulletPool;
    std::int32_t bulletPoolCount = 15;

    void Stop() override;

    static void Reflect(TypeBuilder<Gatlin>& t);

protected:
    void Start() override;
    void UseEffect() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void LaunchBullet();
    void PlayFireSound();
};

}  // namespace ot
