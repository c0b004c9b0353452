/*
 * Each point acts once: Awake brings it down to height zero, then Start looks up its role row,
 * makes the role switched off and fills it in. The class made follows Camp, with IsBoss read only
 * for enemies.
 */
#include "game/ai/RoleSpawnPoint.h"

#include "game/ai/AIAgent.h"
#include "game/ai/Boss.h"
#include "game/ai/Member.h"
#include "game/data/GlobalConfig.h"
#include "game/roles/Player.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RoleSpawnPoint::Reflect(TypeBuilder<RoleSpawnPoint>& t) {
    t.Field("RoleType", &RoleSpawnPoint::RoleType)
        .Field("IsPlayer", &RoleSpawnPoint::IsPlayer)
        .Field("IsBoss", &RoleSpawnPoint::IsBoss)
        .Field("Camp", &RoleSpawnPoint::Camp)
        .Field("behaviorTree", &RoleSpawnPoint::behaviorTree);
}

// Start copies this position to the role, so the role stands at height zero however high the point
// was placed.
void RoleSpawnPoint::Awake() {
    const Vec3 p = transform().position();
    transform().SetPosition({p.x, 0.0f, p.z});
}

// An unknown RoleType ends here quietly, without a log.
void RoleSpawnPoint::Start() {
    const RoleCfg* cfg = GlobalConfig::Instance().GetRoleCfg(RoleType);
    if (cfg == nullptr) return;
    Role* role = nullptr;
    switch (Camp) {
        case ECampType::Player:
            role = Role::CreateRole<ot::Player>(*cfg, false);
            break;
        case ECampType::Member:
            role = Role::CreateRole<Member>(*cfg, false);
            break;
        case ECampType::Enemy:
            role = IsBoss ? static_cast<Role*>(Role::CreateRole<Boss>(*cfg, false))
                          : Role::CreateRole<AIAgent>(*cfg, false);
            break;
        case ECampType::Unset:
            Log::Error("role spawn point '", gameObject().name(), "' has camp Unset: no role is made");
            return;
    }
    if (role == nullptr) return;
    // Tree, position and camp are set while the role is still inactive, so it wakes fully set up.
    // A Player gets no tree.
    if (Camp != ECampType::Player) role->SetBehavior(behaviorTree);
    role->transform().SetPosition(transform().position());
    role->Camp = Camp;
    role->SetActive(true);
}

}  // namespace ot
