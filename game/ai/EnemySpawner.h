#pragma once
// Makes enemies of random types at one point, one per interval, up to a limit.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace ot {

class BehaviorTree;

/// Fields "StartOnAwake", "roleTypes", "interval", "limitCount" (negative: no limit),
/// "behaviorAsset", "delayStart". The spawn point is where the spawner stands when it wakes, at
/// height 0. StartSpawn runs the "TickSpawn" timer (first after delayStart, then every interval);
/// each call adds one more timer, StopSpawn cancels them all. A tick that cannot make a role (an
/// unknown type, a missing template, no types at all) is not counted.
class EnemySpawner : public Behaviour {
public:
    bool StartOnAwake = false;
    std::vector<std::int32_t> roleTypes;
    float interval = 1.0f;
    std::int32_t limitCount = -1;
    std::int32_t curCount = 0;
    std::shared_ptr<BehaviorTree> behaviorAsset;
    float delayStart = 0.0f;
    Vec3 initPoint{0.0f};

    void StartSpawn();
    void StopSpawn();
    void TickSpawn();

    static void Reflect(TypeBuilder<EnemySpawner>& t);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace ot
