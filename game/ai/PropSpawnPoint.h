#pragma once
// A place in the level where props appear, one at a time, up to a limit.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class PropManager;

/// Checks once a second: when the last prop made here has been taken, it makes another.
class PropSpawnPoint : public Behaviour {
public:
    std::int32_t minPropType = 1;
    std::int32_t maxPropType = 2;
    std::int32_t limitCount = 1;
    std::int32_t minSpawnCount = 0;
    std::int32_t maxSpawnCount = 0;
    std::int32_t curCount = 0;
    Ref<PropManager> propMng;
    std::int32_t curProp = 0;

    void CheckPropTick();

    static void Reflect(TypeBuilder<PropSpawnPoint>& t);

protected:
    void Start() override;
};

}  // namespace ot
