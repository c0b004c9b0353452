#pragma once
// Makes one role of a fixed type and camp at its point when the level starts (the boss, for one).

#include <cstdint>
#include <memory>

#include "game/roles/ECampType.h"
#include "platform/core/Behaviour.h"

namespace ot {

class BehaviorTree;

/// Fields "RoleType", "IsPlayer" (read by nothing), "IsBoss", "Camp", "behaviorTree". The class
/// follows the camp: Player, Member, or for Enemy a Boss (IsBoss) or a plain AIAgent. A point with
/// camp Unset has no class to make: it logs an error naming the point and makes nothing.
class RoleSpawnPoint : public Behaviour {
public:
    std::int32_t RoleType = 0;
    bool IsPlayer = false;
    bool IsBoss = false;
    ECampType Camp = ECampType::Unset;
    std::shared_ptr<BehaviorTree> behaviorTree;

    static void Reflect(TypeBuilder<RoleSpawnPoint>& t);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace ot
