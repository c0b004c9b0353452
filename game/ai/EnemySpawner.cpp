/*
 * Creates enemies on a repeating timer. StartSpawn starts the timer, whose ticks choose a type,
 * build the role while it is inactive, set it up and activate it, until curCount reaches the limit
 * and the tick cancels the timer.
 */
#include "game/ai/EnemySpawner.h"

#include <limits>

#include "game/ai/AIAgent.h"
#include "game/data/GlobalConfig.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void EnemySpawner::Reflect(TypeBuilder<EnemySpawner>& t) {
    t.Field("StartOnAwake", &EnemySpawner::StartOnAwake)
        .Field("roleTypes", &EnemySpawner::roleTypes)
        .Field("interval", &EnemySpawner::interval)
        .Field("limitCount", &EnemySpawner::limitCount)
        .Field("behaviorAsset", &EnemySpawner::behaviorAsset)
        .Field("delayStart", &EnemySpawner::delayStart);
}

void EnemySpawner::Awake() {
    const Vec3 p = transform().position();
    initPoint = Vec3(p.x, 0.0f, p.z);
}

void EnemySpawner::Start() {
    if (StartOnAwake) StartSpawn();
}

void EnemySpawner::StartSpawn() {
    // The name "TickSpawn" is what StopSpawn cancels by, so the two strings must match.
    InvokeRepeating("TickSpawn", delayStart, interval, [this] { TickSpawn(); });
}

void EnemySpawner::StopSpawn() {
    CancelInvoke("TickSpawn");
}

void EnemySpawner::TickSpawn() {
    // Tested before spawning: with a limit of 3, three ticks spawn and the fourth stops the timer.
    // A limit of 0 stops it on the first tick.
    if (limitCount >= 0 && curCount >= limitCount) {
        StopSpawn();
        return;
    }
    if (roleTypes.empty()) {
        Log::Error("enemy spawner '", gameObject().name(), "' has no role types; nothing spawns");
        return;
    }
    const std::int32_t type =
        roleTypes[static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(roleTypes.size())))];
    const RoleCfg* cfg = GlobalConfig::Instance().GetRoleCfg(type);
    if (cfg == nullptr) return;
    AIAgent* role = Role::CreateRole<AIAgent>(*cfg, false);
    if (role == nullptr) return;
    // Camp, tree and position are set before SetActive, so that the role does not become active
    // with its defaults or in the wrong place.
    role->Camp = ECampType::Enemy;
    role->SetBehavior(behaviorAsset);
    role->transform().SetPosition(initPoint);
    role->SetActive(true);
    // Counts roles made, not roles alive: a death does not lower it here. Without a limit it halts
    // at the maximum, since signed overflow is undefined.
    if (curCount < std::numeric_limits<std::int32_t>::max()) ++curCount;
}

}  // namespace ot
