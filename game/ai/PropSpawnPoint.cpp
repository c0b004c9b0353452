/*
 * A repeating one-second timer drives the spawning. Each check ends the timer at the limit, waits
 * while the last prop still exists, or draws a count and a type and asks the manager for a new
 * prop. curProp links one check to the next by holding the id of the last prop made.
 */
#include "game/ai/PropSpawnPoint.h"

#include "game/props/BaseProp.h"
#include "game/props/PropManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void PropSpawnPoint::Reflect(TypeBuilder<PropSpawnPoint>& t) {
    t.Field("minPropType", &PropSpawnPoint::minPropType)
        .Field("maxPropType", &PropSpawnPoint::maxPropType)
        .Field("limitCount", &PropSpawnPoint::limitCount)
        .Field("minSpawnCount", &PropSpawnPoint::minSpawnCount)
        .Field("maxSpawnCount", &PropSpawnPoint::maxSpawnCount);
}

void PropSpawnPoint::Start() {
    curCount = 0;
    propMng = FindObjectOfType<PropManager>();
    InvokeRepeating("CheckPropTick", 1.0f, 1.0f, [this] { CheckPropTick(); });
}

void PropSpawnPoint::CheckPropTick() {
    // With limitCount 1 the first check uses up the limit and the second cancels the timer, so a
    // later removal of the prop brings no new one.
    if (curCount >= limitCount) {
        CancelInvoke("CheckPropTick");
        return;
    }
    PropManager* pm = propMng.get();
    if (pm != nullptr && pm->HasProp(curProp)) return;
    const std::int32_t n = Random::Range(minSpawnCount, maxSpawnCount);
    if (n == 0) Log::Error("道具生成点未配置");
    const std::int32_t type = Random::Range(minPropType, maxPropType);
    if (pm != nullptr) {
        if (BaseProp* prop = pm->SpawnProp(type, transform().position(), n)) curProp = prop->Id;
    }
    // An attempt counts against the limit even when no prop came back.
    ++curCount;
}

}  // namespace ot
